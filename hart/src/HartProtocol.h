// One HART object: the serial port, the identity of the device it talks to,
// the state of the last exchange, its own response-message table and the
// path of its settings file. Callers hold it only through an HHART handle.
#pragma once

#include "ByteArray.h"
#include "CCOMPort.h"
#include "MessageTable.h"
#include "hart/HARTTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace hart {

// The exchange buffer: preambles and request, then the answer.
constexpr uint32_t kExchangeBufferSize = 300;
// Answer preambles accepted: at least 2, at most 30.
constexpr uint32_t kMinAnswerPreambles = 2;
constexpr uint32_t kMaxAnswerPreambles = 30;

constexpr uint8_t kShortDelimiter = 0x02;
constexpr uint8_t kLongDelimiter = 0x82;
constexpr uint8_t kExtendedCommand = 31;
// The key stored by the raw exchange, whose key is its command byte OR 0x20000.
constexpr uint32_t kRawCommandHint = 0xFFFFFFFF;

// XOR of the bytes (0 for none).
uint8_t FrameChecksum(const uint8_t* bytes, uint32_t count);

// The command key of an exchange, from the hint stored by the caller and the
// request frame (addressLength: 1 or 5).
uint32_t DeriveCommandKey(uint32_t hint, const ByteArray& request, uint32_t addressLength);

// Request frames without their check byte.
ByteArray ShortFrame(uint8_t pollingAddress, uint8_t command, const uint8_t* data, uint8_t count);
ByteArray LongFrame(const ByteArray& uniqueAddress, uint8_t command, const uint8_t* data,
                    uint8_t count);

// The answer to a request (with its check byte, at least 5 bytes), read
// byte by byte from read (false: the read failed): preambles, then the
// frame from the delimiter to the check byte into buffer (kExchangeBufferSize
// bytes), its size in length. 0 for a frame that echoes the request's
// delimiter form, address and command, holds the byte count it announces
// and a right check byte; otherwise the error code, kReadFailed for a read
// that failed.
constexpr uint32_t kReadFailed = 0xFFFFFFFF;
uint32_t ReadAnswerFrame(const ByteArray& request, const std::function<bool(uint8_t&)>& read,
                         uint8_t* buffer, uint32_t& length);

class CHartProtocol {
public:
    CHartProtocol();
    ~CHartProtocol();
    CHartProtocol(const CHartProtocol&) = delete;
    CHartProtocol& operator=(const CHartProtocol&) = delete;

    // Reads the Options section from iniPath into the process-wide values.
    void ReadOptions();

    // One exchange: the request with its check byte; the answer from the
    // delimiter to the check byte. 1 or 0 with lastErrorCode.
    int Transact(const ByteArray& request, ByteArray& answer);
    // Up to Count_Of_Repeat exchanges of the request (without its check byte).
    int TransactWithRetry(const ByteArray& request, ByteArray& answer);
    // Command 0 in a short frame: learns the device's unique address.
    int Identify(uint8_t pollingAddress, ByteArray* addressFound = nullptr);

    // Closes the port as Disconnect does; 1, or 0 with the system's code.
    int ClosePort();
    // Disconnect as another thread may call it: while this object's exchange
    // runs on another thread, the port is not closed under it; its pending
    // read or write is cancelled instead (it ends at once with an error, and
    // every further one until the port is opened again), and the thread that
    // runs the exchange closes the port itself. Otherwise as ClosePort, with
    // the error code cleared first.
    int Disconnect();
    // The open step of the connect family: closes first, then opens.
    int OpenPort(const char* portName, int32_t rtsMode);

    // A long frame to the known unique address.
    ByteArray RequestTo(uint8_t command, const uint8_t* data, uint8_t count) const;
    bool HasAddress() const { return uniqueAddress.size() == 5; }

    void BuildMessageTable();
    void AddMessage(uint32_t key, uint32_t code, uint32_t kind, const std::string& textCp1251);
    // Fills the record (when not null) for the key and code.
    int FindMessage(uint32_t key, uint32_t code, ResponseMessageRecord* record) const;

    CCOMPort port{PortBuild::Library};
    uint32_t lastErrorCode = 0;
    uint32_t lastCommand = 0;
    uint32_t responseCode = 0;
    uint32_t fieldDeviceStatus = 0;
    uint32_t lastRevision = 0;
    uint8_t universalRevision = 0;
    ByteArray uniqueAddress;
    uint32_t devID = 0;
    std::atomic<int32_t> exitTransmit{0};
    ResponseMessageTable messageTable;
    char iniPath[kIniPathSize] = {};
    int32_t optionsRead = 0;

private:
    int ClosePortLocked();
    // Held while the port is used or changed: an exchange, an open, a close.
    std::mutex portLock_;
};

} // namespace hart
