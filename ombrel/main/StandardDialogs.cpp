/*
 * Runs file, colour, print and modal-form dialogs through one replaceable presenter per kind. Each
 * Execute call or ShowModalForm call uses the installed presenter when it is non-empty and
 * otherwise shows the Qt dialog itself. Only when the dialog is confirmed is the result copied
 * back into the wrapper's fields.
 */
#include "StandardDialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

namespace {

// One static per presenter type, so each kind of dialog keeps its own presenter.
template <typename Presenter>
Presenter& Current() {
    static Presenter presenter;
    return presenter;
}

// Returns the previous presenter so that a caller can restore it; an empty one brings back the
// default dialog.
template <typename Presenter>
Presenter Replace(Presenter presenter) {
    Presenter previous = std::move(Current<Presenter>());
    Current<Presenter>() = std::move(presenter);
    return previous;
}

// Qt's filter of the form library's pairs: "Файл данных (*.dat);;Все файлы (*.*)"
// (the description names its pattern already).
QStringList QtFilters(const QString& filter) {
    // Parts pair up as description and pattern, and an odd last part is dropped. For example,
    // "Data|*.dat;*.bin" gives "Data (*.dat *.bin)", while a description that already holds '(' is
    // kept unchanged.
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        if (!description.contains('('))
            description += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        out << description;
    }
    return out;
}

bool ShowFileDialogModal(FileDialogRequest& request) {
    const QStringList filters = QtFilters(request.filter);
    QFileDialog dialog(request.owner, request.title, request.initialDir);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog does not test that the file exists.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt does not ask before overwriting an existing file; any such check is left to the caller.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The index counts from 1 and is clamped to the filters: with two filters, 0 selects the
        // first and 5 selects the second.
        const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A cancel leaves the request unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.fileName = dialog.selectedFiles().front();
    const int chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    // A filter that is not in the list falls back to the first one.
    request.filterIndex = chosen >= 0 ? chosen + 1 : 1;
    return true;
}

} // namespace

QStringList FilterDescriptions(const QString& filter) {
    return QtFilters(filter);
}

FileDialogPresenter SetFileDialogPresenter(FileDialogPresenter presenter) {
    return Replace(std::move(presenter));
}

ColorDialogPresenter SetColorDialogPresenter(ColorDialogPresenter presenter) {
    return Replace(std::move(presenter));
}

PrintDialogPresenter SetPrintDialogPresenter(PrintDialogPresenter presenter) {
    return Replace(std::move(presenter));
}

TFileDialog::TFileDialog(QWidget* owner, bool save) : QObject(owner), owner_(owner), save_(save) {}

TColorDialog::TColorDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

TPrintDialog::TPrintDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TFileDialog::Execute() {
    // The fields go into the request, and they are written back only on confirmation, so a cancel
    // keeps the last name and filter for the next run.
    FileDialogRequest request{owner_, save_, Title, InitialDir, Filter, FilterIndex, FileName};
    const FileDialogPresenter& presenter = Current<FileDialogPresenter>();
    const bool ok = presenter ? presenter(request) : ShowFileDialogModal(request);
    if (ok) {
        FileName = request.fileName;
        FilterIndex = request.filterIndex;
    }
    return ok;
}

bool TColorDialog::Execute() {
    QColor colour = Color;
    const ColorDialogPresenter& presenter = Current<ColorDialogPresenter>();
    bool ok = false;
    if (presenter) {
        ok = presenter(owner_, colour);
    } else {
        // getColor returns an invalid colour on cancel, which is how a cancel is told apart from a
        // choice.
        colour = QColorDialog::getColor(Color, owner_);
        ok = colour.isValid();
    }
    if (ok)
        Color = colour;
    return ok;
}

bool TPrintDialog::Execute(QPrinter& printer) {
    const PrintDialogPresenter& presenter = Current<PrintDialogPresenter>();
    if (presenter)
        return presenter(owner_, printer);
    QPrintDialog dialog(&printer, owner_);
    return dialog.exec() == QDialog::Accepted;
}

ModalFormPresenter SetModalFormPresenter(ModalFormPresenter presenter) {
    return Replace(std::move(presenter));
}

// The dialog's exec result is discarded; callers read the outcome from the dialog itself.
void ShowModalForm(QDialog& dialog) {
    const ModalFormPresenter& presenter = Current<ModalFormPresenter>();
    if (presenter)
        presenter(dialog);
    else
        dialog.exec();
}
