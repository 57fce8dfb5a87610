// The main window's standard dialogs: the file dialog that keeps the last
// name and filter (TOpenDialog), the colour dialog and the print dialog of
// the monitor graph. Each hands its request to a replaceable presenter, like
// MessageBoxCentered: by default the modal Qt dialog; tests install one that
// answers at once, so nothing modal blocks them.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QPrinter;
class QWidget;

// ---------------------------------------------------------------- files

// What a file dialog is asked, and what it answers. The filter is the form
// library's text: pairs of "description|pattern" joined by '|'; filterIndex
// counts the pairs from 1.
struct FileDialogRequest {
    QWidget* owner = nullptr;
    bool save = false;
    QString title;
    QString initialDir;
    QString filter;
    int filterIndex = 1;
    QString fileName; // in: the name chosen last; out: the name chosen
};

// Shows the dialog; true when the user confirmed (fileName and filterIndex
// then hold the choice).
using FileDialogPresenter = std::function<bool(FileDialogRequest&)>;
// Installs a presenter and returns the one it replaces; empty: the default.
FileDialogPresenter SetFileDialogPresenter(FileDialogPresenter presenter);

// A file dialog that lives as long as its owner: each user sets the title,
// initial folder and filter before Execute(); the name and the filter chosen
// last carry over to the next run.
// Owned by its owner window (a child object).
class TFileDialog : public QObject {
public:
    explicit TFileDialog(QWidget* owner, bool save = false);

    QString Title;
    QString InitialDir;
    QString Filter;
    int FilterIndex = 1;
    QString FileName;

    bool Execute();

private:
    QWidget* owner_;
    bool save_;
};

// The pairs of a filter text: "Файл данных (*.dat)|*.dat|Все файлы (*.*)|*.*"
// gives {"Файл данных (*.dat)", "*.dat"}, {"Все файлы (*.*)", "*.*"}.
QStringList FilterDescriptions(const QString& filter);

// --------------------------------------------------------------- colour

// Shows the colour dialog starting at colour; true and the chosen colour
// when confirmed.
using ColorDialogPresenter = std::function<bool(QWidget* owner, QColor& colour)>;
ColorDialogPresenter SetColorDialogPresenter(ColorDialogPresenter presenter);

class TColorDialog : public QObject {
public:
    explicit TColorDialog(QWidget* owner);
    QColor Color;
    bool Execute();

private:
    QWidget* owner_;
};

// ---------------------------------------------------------------- print

// Shows the print dialog for printer; true when the user confirmed (the
// printer then holds the choice). May throw.
using PrintDialogPresenter = std::function<bool(QWidget* owner, QPrinter& printer)>;
PrintDialogPresenter SetPrintDialogPresenter(PrintDialogPresenter presenter);

class TPrintDialog : public QObject {
public:
    explicit TPrintDialog(QWidget* owner);
    bool Execute(QPrinter& printer);

private:
    QWidget* owner_;
};

// ----------------------------------------------------------- modal forms

// Shows one of the program's own dialog forms modally and returns when it has
// closed (the dialog's buttons record what the user did). By default
// QDialog::exec; a test's presenter works the dialog's controls and buttons
// itself and returns, so nothing modal blocks it.
using ModalFormPresenter = std::function<void(QDialog& dialog)>;
ModalFormPresenter SetModalFormPresenter(ModalFormPresenter presenter);
void ShowModalForm(QDialog& dialog);
