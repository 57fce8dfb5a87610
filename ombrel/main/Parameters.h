// The communication options dialog: the library's repeat count and RTS
// control in HART.ini, and the main window's two automatic options.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QToolButton;
class QWidget;

namespace ombrel {

// The number of exchange attempts the dialog accepts.
constexpr int32_t kMinCountOfRepeat = 1;
constexpr int32_t kMaxCountOfRepeat = 20;
// The characters that can be typed into the repeat count (text set by the
// program may be longer).
constexpr int kCountOfRepeatLength = 2;

enum class RepeatCountCheck { Ok, NotANumber, OutOfRange };

// Checks the repeat count's text (the integer form of the settings files);
// the number goes to count when it is one.
RepeatCountCheck CheckRepeatCountText(const std::string& text, int32_t& count);

} // namespace ombrel

// An up-down control with a buddy edit: its arrows step the number in the
// edit within minimum..maximum.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    void setPosition(int position);
    QLineEdit* buddy() const { return buddy_; }
    // One step up (+1) or down (-1) from the number in the edit.
    void step(int delta);

private:
    QLineEdit* buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_;
    int maximum_;
    int position_;
};

class TTParametersForm : public QDialog {
    Q_OBJECT
    friend class PanelsTestAccess;

public:
    // Becomes the global instance TParametersForm while it lives.
    explicit TTParametersForm(QWidget* owner = nullptr);
    ~TTParametersForm() override;

    QWidget* TpnlParameters = nullptr;
    QLabel* TlblCountRepeat = nullptr;
    QLineEdit* TedaCountRepeat = nullptr;
    TUpDown* TudCountRepeat = nullptr;
    QCheckBox* TchbxAutoAdditionalDeviceStatus = nullptr;
    QCheckBox* TchbxAutoRTS = nullptr;
    QCheckBox* TchbxAutoReadDeviceParametres = nullptr;
    QPushButton* TspbSave = nullptr;

    // Fills the repeat count and the RTS box from HART.ini.
    void LoadSettings();
    // Writes HART.ini and hands the options to the main window; false (after
    // its error box) when the file could not be written.
    bool SaveSettings();
    // The key filter of the repeat-count edit: digits and backspace pass,
    // every other character becomes 0 (dropped).
    static void TedaCountRepeatKeyPress(QChar& key);

public slots:
    void FormShow();
    void TspbSaveClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the controls and sizes the dialog to fit their texts.
    void LayOut();
    std::string HartIniPath() const;

    int32_t FLoadedCountOfRepeat = 0;
    int32_t FNewCountOfRepeat = 0;
};

extern TTParametersForm* TParametersForm;
