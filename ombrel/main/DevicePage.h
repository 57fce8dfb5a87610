// TDevicePage: what every device page of the main window is built on. A page
// is a widget that fills its tab sheet; it owns the controls, handlers and
// procedures of that tab, and reaches what all pages share (the device
// slots, the selected line, the device actions, the result checks, the
// settings, the exchange thread) through the main window's public members.
#pragma once

#include "MessageBoxCentered.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QColor;
class QScrollArea;
class QComboBox;
class QLineEdit;
class QTableWidget;
class TFocusKeeper;
class TTMainForm;

// What a page's reads really filled, per slot: a set of the page's groups
// (bits of the page's own choosing), belonging to the device selection in
// which the read ran. A write sends only groups that a read of the selected
// device filled since its selection.
class TPageReads {
public:
    // A read of the slot begins: what an earlier read filled is forgotten.
    void Begin(uint8_t slot, uint32_t selection);
    // The read filled these groups.
    void Filled(uint8_t slot, uint32_t groups);
    // The page no longer shows what a read gave in these groups.
    void Forget(uint8_t slot, uint32_t groups);
    // The groups a read in this selection filled; 0 when none or another
    // selection's.
    uint32_t Of(uint8_t slot, uint32_t selection) const;

private:
    struct Entry {
        uint32_t selection = 0;
        uint32_t groups = 0;
    };
    Entry entries_[64];
};

// What a page showed of its float inputs: the text and the value it came
// from. Seven shown digits do not always give the value back, so a write
// of an unchanged text sends the value itself.
class TShownFloats {
public:
    explicit TShownFloats(std::size_t inputs) : shown_(inputs) {}
    void Shown(std::size_t input, const QString& text, float value) {
        shown_[input] = Entry{true, text, value};
    }
    void Forget(std::size_t input) { shown_[input] = Entry{}; }
    // The value to write for the input's text: the value shown when the text
    // is unchanged and a number, else the typed number; nothing when the
    // text is no number a float holds.
    std::optional<float> ValueOf(std::size_t input, const QString& text) const;
    // The value shown, whatever the input shows now (an input that stands
    // for a value it does not show); nothing when none is finite.
    std::optional<float> Value(std::size_t input) const;

private:
    struct Entry {
        bool valid = false;
        QString text;
        float value = 0;
    };
    std::vector<Entry> shown_;
};

class TDevicePage : public QWidget {
    Q_OBJECT
public:
    // Places the page in its tab sheet, filling it; name: the page's object
    // name.
    TDevicePage(TTMainForm& form, QWidget* sheet, const char* name);

    // The tab sheet the page fills.
    QWidget* Sheet() const { return FSheet; }

    // A line of the list was selected (its slot), or a search began (no
    // slot): tells the page through DeviceSelected.
    void SelectionMade(uint8_t slot);

    // The selection changed; another: the device is not the one selected
    // before (or there is none). What the page shows of the device before
    // goes; a procedure bound to its device keeps its own inputs.
    virtual void DeviceSelected(bool another) { (void)another; }

protected:
    // A control created with its object name.
    template <typename T>
    static T* Named(T* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }

    // Fills a combo box with the texts of a value table's rows (code page
    // 1251), no item selected.
    static void FillFromTable(QComboBox* combo, std::size_t rows,
                              const std::function<std::string(uint32_t)>& text);

    // A centred edit with its object name.
    static QLineEdit* CentredEdit(const char* name);
    // A coefficient grid of columns x rows with one head row ("A", "B", ..)
    // and one head column ("ABCDEF0", "ABCDEF1", ..), heads greyed and not
    // editable, every cell centred, the data cells edited in place; column 0
    // is 55 pixels wide, the others 90 (wider where the font needs it). The
    // grid takes the size of all its cells and has no scroll bars.
    void LayOutHeadedGrid(QTableWidget* grid, int columns, int rows);

    // Numbers are shown and read with '.' as the decimal separator (the
    // pages set it before they read or write).
    static void UseDecimalPoint();

    // The device a procedure or a switched output is bound to: its slot and
    // the expanded type and device identifier its object was identified
    // with, so a later step reaches that device and no other that now
    // answers at the slot. Unbound: slot 255.
    struct DeviceKey {
        uint8_t slot = 255;
        std::array<uint8_t, 5> id{};
        bool operator==(const DeviceKey&) const = default;
        bool Bound() const { return slot != 255; }
    };
    // One rule for every bound device: bound to the slot's device (KeyOf),
    // judged by its key whatever line is selected (SameDevice), let go when
    // it is gone from its slot (HoldOrLetGo).
    //
    // The key of the slot's device (slot 255 when there is no slot).
    DeviceKey KeyOf(uint8_t slot) const;
    // The key's slot still holds its device: the same identity, and the last
    // search or selection found it there.
    bool SameDevice(const DeviceKey& key) const;
    // True while the bound device holds its slot. A device gone from it is
    // let go: the key is unbound and false returned, the box `gone` (when
    // not empty) said once. An unbound key gives false and no box.
    bool HoldOrLetGo(DeviceKey& key, const QString& gone, const char* caption,
                     unsigned icon = MB_ICONWARNING);
    // The words of a step not sent because the key's slot now holds another
    // device.
    static QString DeviceChangedText(const DeviceKey& key);
    // The warning box of those words.
    void ReportDeviceChanged(const DeviceKey& key, const char* caption);
    // The selected line's device is the key's.
    bool IsSelected(const DeviceKey& key) const;

    // The box of a write refused because no read of the selected device
    // filled the page: nothing was sent.
    void ReportNotRead();
    // The box of a write that sent nothing: the refusal above when it left
    // out entries that no read of the selected device filled (unread: the
    // page's groups of them), else the box of a page without changes.
    void ReportNothingWritten(uint32_t unread);
    // The end of a write, before its read again: entries left out for want
    // of a read (unread) are said with the refusal box, also when other
    // fields were written (its first line then says that part was not
    // written); a write that sent nothing and left nothing out gets the box
    // of a page without changes.
    void ReportWriteEnd(bool written, uint32_t unread);

    // Runs handler each time the page's tab sheet is shown (the tab's OnShow),
    // once the tab change has been painted (queued).
    void OnSheetShow(std::function<void()> handler);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    TTMainForm& Form;

private:
    // The OnShow handler, after the tab change has been painted.
    void RunShowHandler();

    // The device of the last selection.
    DeviceKey FSelectedDevice;
    QWidget* FSheet;
    QScrollArea* FScroll = nullptr;
    std::function<void()> FShowHandler;
    bool FShowQueued = false;
    // The focus stays where it was while an action locks the page; a control
    // that the program focuses comes into the page's view.
    TFocusKeeper* FFocusKeeper = nullptr;
};
