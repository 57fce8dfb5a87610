// The sensor calibration-parameter page of service mode ("ВЕРИЛЛ-36",
// "ОРН-58/Ж2-Т"): the calibration parameters of a sensor, read and written
// with commands 125 and 126 page by page, and the coefficient file.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks, the editing mode, the page copies
// FCalibrationPage0..2 and the file dialogs.
#pragma once

#include "DevicePage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TCalibrationParametersPage : public TDevicePage {
    Q_OBJECT
public:
    TCalibrationParametersPage(TTMainForm& form, QWidget* sheet);

    // Prepares the page at start-up (date, grid, combo items).
    void InitSensorCoefficientsPage();

    QGroupBox* TgrbxDeviceParamtersVerill = nullptr;
    QPushButton* TsbReadDeviceParametersVerill = nullptr;
    QPushButton* TsbWriteDeviceParametersVerill = nullptr;
    QGroupBox* TgrbxFileVerill = nullptr;
    QPushButton* TsbReadFile = nullptr;
    QPushButton* TsbWriteFile = nullptr;
    QLabel* LabelFile = nullptr;
    QLineEdit* TedaFileName = nullptr;
    QGroupBox* TgrbxFileStructureVerill = nullptr;
    QLabel* LabelDate = nullptr;
    QDateTimeEdit* TDateTimePickerVerill = nullptr;
    QLabel* LabelSoftwareVersion = nullptr;
    QLabel* LabelSoftwareVersionValue = nullptr;
    QGroupBox* TgrbxSensorVerill = nullptr;
    QLineEdit* TedaSensorVerillSN = nullptr;
    QComboBox* TcmbxSensorVerillType = nullptr;
    QComboBox* TcmbxSensorVerillTypeMeasuredPressure = nullptr;
    QLineEdit* TedaVerillMaterials = nullptr;
    QLineEdit* TedaVerillTempMin = nullptr;
    QLineEdit* TedaVerillTempMax = nullptr;
    QLineEdit* TedaVerillMaxUpLimit = nullptr;
    QLineEdit* TedaVerillMinPressure = nullptr;
    QLineEdit* TedaVerillMinValueRange = nullptr;
    QGroupBox* TgrbxTWs = nullptr;
    QGroupBox* TgrbxM = nullptr;
    QGroupBox* TgrbxS = nullptr;
    QLineEdit* TedaVerillM0 = nullptr;
    QLineEdit* TedaVerillM1 = nullptr;
    QLineEdit* TedaVerillS0 = nullptr;
    QLineEdit* TedaVerillS1 = nullptr;
    QLineEdit* TedaVerillS2 = nullptr;
    QLineEdit* TedaVerillS3 = nullptr;
    QGroupBox* TgrbxADCGain = nullptr;
    QComboBox* TcmbxVerillADCGain0 = nullptr;
    QComboBox* TcmbxVerillADCGain1 = nullptr;
    QComboBox* TcmbxVerillCurrentControl = nullptr;
    QGroupBox* TgrbxABCDEF = nullptr;
    QTableWidget* AdvStringGridVerill = nullptr;

public slots:
    void TsbReadDeviceParametersVerillClick();
    void TsbWriteDeviceParametersVerillClick();
    void TsbWriteFileClick();
    void TsbReadFileClick();

private:
    // The float inputs: the page-0 floats (write-check order), then M0, M1,
    // S0..S3, then the 60 table cells row by row.
    static constexpr int kFloatInputs = 3 + 6 + 60;

    void BuildVerillPage();
    void LockPage();
    void UnlockPage();
    void ClearPage0();
    void ClearPage1();
    void ClearPage2();
    void ShowPage0(const std::array<uint8_t, 241>& page);
    void ShowPage1(const std::array<uint8_t, 241>& page);
    void ShowPage2(const std::array<uint8_t, 241>& page);
    // Shows a float input's value and remembers it.
    void ShowFloat(int input, float value);
    void ForgetFloat(int input);
    QString FloatText(int input) const;
    // The edit of a float input other than a table cell.
    QLineEdit* FloatEdit(int input) const;
    // The value of a float input for a write: the value shown when its text
    // is unchanged since, else the typed number.
    std::optional<float> FloatOfInput(int input) const;
    // Checks every text a write converts; at the first bad one the box and
    // the focus on it, and false.
    bool CheckInputs();
    void RefuseInput(int input);
    void RefuseEdit(QLineEdit* edit);
    // Changes a page just read from the device by the page's inputs (checked).
    void ApplyPage0(std::array<uint8_t, 241>& page) const;
    void ApplyPage1(std::array<uint8_t, 241>& page) const;
    void ApplyPage2(std::array<uint8_t, 241>& page) const;
    // The settled path of a file dialog; empty when cancelled.
    bool ChooseFile(bool save, const QString& proposedName, QString& path);

    TShownFloats FShown{kFloatInputs};
    // Which of the main window's page copies hold data of the sensor the
    // page shows: a read of a page forgets its copy, the device's answer or
    // a loaded file fills it. A save needs all three, so that no file joins
    // one sensor's description with another's coefficients.
    std::array<bool, 3> FCopyFilled{};
};
