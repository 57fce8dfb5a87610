/*
 * Builds HART request frames and runs exchanges over the object's serial port. TransactWithRetry
 * appends the check byte, holds the port lock for every attempt and calls Transact. Transact
 * derives the command key, writes the preambles and request, reads the answer through
 * ReadAnswerFrame and stores the status bytes in the object's fields. Identify uses this path with
 * command 0 to learn the unique address that RequestTo then puts into long frames. Open, close and
 * exchange share portLock_, and Disconnect only cancels the port while another holder has it.
 */
#include "HartProtocol.h"

#include "Options.h"
#include "hart/HARTErrors.h"
#include "platform/Clock.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace hart {

// Example: bytes 0x02, 0x80, 0x00, 0x00 give 0x82, and the same XOR over an answer from delimiter
// to last data byte must equal its check byte.
uint8_t FrameChecksum(const uint8_t* bytes, uint32_t count) {
    uint8_t x = 0;
    for (uint32_t i = 0; i < count; ++i)
        x ^= bytes[i];
    return x;
}

// The hint picks the case by range: up to 0xFF gives the command byte; up to 0xFFFF gives the
// 16-bit number from the first two data bytes, with a missing byte read as 0; up to 0x1FFFF gives
// the command OR variant A; exactly variant B gives the plain command; anything higher gives the
// command OR variant B.
uint32_t DeriveCommandKey(uint32_t hint, const ByteArray& request, uint32_t addressLength) {
    const uint32_t command = request[1 + addressLength];
    if (hint <= 0xFF)
        return command;
    if (hint <= 0xFFFF) {
        // An extended command: its 16-bit number stands in the first two data bytes.
        const uint32_t data = 3 + addressLength;
        uint32_t hi = data < request.size() ? request[data] : 0;
        uint32_t lo = data + 1 < request.size() ? request[data + 1] : 0;
        // Data starts at index 3 + addressLength (delimiter, address, command, count), so a long
        // frame holding data 0x01 0x02 gives 258.
        return hi * 256 + lo;
    }
    if (hint <= 0x1FFFF)
        return command | COMMAND_KEY_VARIANT_A;
    if (hint == COMMAND_KEY_VARIANT_B)
        return command;
    return command | COMMAND_KEY_VARIANT_B;
}

ByteArray ShortFrame(uint8_t pollingAddress, uint8_t command, const uint8_t* data, uint8_t count) {
    // Only the low six bits of the polling address are kept and bit 7 is set, so 0x45 becomes
    // 0x85. The check byte is appended later by TransactWithRetry.
    ByteArray frame{kShortDelimiter, static_cast<uint8_t>((pollingAddress & 0x3F) | 0x80), command,
                    count};
    frame.Append(data, count);
    return frame;
}

ByteArray LongFrame(const ByteArray& address, uint8_t command, const uint8_t* data, uint8_t count) {
    ByteArray frame{kLongDelimiter};
    frame.Append(static_cast<uint8_t>((address[0] & 0x3F) | 0x80));
    // Copies address bytes 1 to 4, so the address must hold five bytes, as HasAddress checks.
    frame.Append(address.data() + 1, 4);
    frame.Append(command);
    frame.Append(count);
    frame.Append(data, count);
    return frame;
}

CHartProtocol::CHartProtocol() {
    // The table is built first, and the options are read last so that they come from the copied
    // path when DefaultIniPath gives one.
    BuildMessageTable();
    std::string path = DefaultIniPath();
    if (!path.empty())
        CopyIniPath(iniPath, path.c_str(), kIniPathSize);
    ReadOptions();
}

CHartProtocol::~CHartProtocol() {
    port.Close();
}

void CHartProtocol::ReadOptions() {
    hart::ReadOptions(iniPath);
    // Setting the flag stops TransactWithRetry from reading the file again on every exchange.
    optionsRead = 1;
}

void CHartProtocol::BuildMessageTable() {
    hart::BuildMessageTable(messageTable);
}

void CHartProtocol::AddMessage(uint32_t key, uint32_t code, uint32_t kind,
                               const std::string& textCp1251) {
    messageTable.AddMessage(key, code, kind, textCp1251);
}

int CHartProtocol::FindMessage(uint32_t key, uint32_t code, ResponseMessageRecord* record) const {
    if (!record)
        return 0;
    return messageTable.FindMessage(key, code, record);
}

ByteArray CHartProtocol::RequestTo(uint8_t command, const uint8_t* data, uint8_t count) const {
    return LongFrame(uniqueAddress, command, data, count);
}

uint32_t ReadAnswerFrame(const ByteArray& request, const std::function<bool(uint8_t&)>& read,
                         uint8_t* buffer, uint32_t& length) {
    length = 0;
    // Bit 7 of the request delimiter selects the five-byte address form. Because the answer's
    // delimiter must be this one with 0x04 set, the answer has the same form.
    const uint32_t addressLength = (request[0] & 0x80) ? 5 : 1;
    uint8_t byte = 0;
    if (!read(byte))
        return kReadFailed;
    // One leading byte that is not a preamble is dropped.
    uint32_t count = byte == 0xFF ? 1 : 0;
    for (;;) {
        if (!read(byte))
            return kReadFailed;
        if (byte != 0xFF)
            break;
        if (++count > kMaxAnswerPreambles)
            return HART_ERR_TOO_MANY_PREAMBLES;
    }
    if (count < kMinAnswerPreambles)
        return HART_ERR_TOO_FEW_PREAMBLES;

    buffer[length++] = byte;
    // 0x82 expects 0x86 and 0x02 expects 0x06. The delimiter is stored before the test, so a
    // rejected frame still leaves it in buffer.
    if (byte != (request[0] | 0x04))
        return HART_ERR_DELIMITER;
    // The delimiter matched the request's: the same address form.
    for (uint32_t i = 0; i < addressLength; ++i) {
        if (!read(byte))
            return kReadFailed;
        if (byte != request[1 + i])
            return HART_ERR_ADDRESS_MISMATCH;
        buffer[length++] = byte;
    }
    if (!read(byte))
        return kReadFailed;
    if (byte != request[1 + addressLength])
        return HART_ERR_COMMAND_MISMATCH;
    buffer[length++] = byte;
    if (!read(byte))
        return kReadFailed;
    // Fewer than two bytes cannot hold the response code and the field-device status.
    if (byte < 2)
        return HART_ERR_BYTE_COUNT;
    buffer[length++] = byte;
    const uint32_t byteCount = byte;
    // A byte count of at most 255 keeps the frame at 264 bytes or less, inside the exchange
    // buffer.
    for (uint32_t i = 0; i < byteCount; ++i) {
        if (!read(byte))
            return kReadFailed;
        buffer[length++] = byte;
    }
    if (!read(byte))
        return kReadFailed;
    if (byte != FrameChecksum(buffer, length))
        return HART_ERR_CHECKSUM;
    buffer[length++] = byte;
    return 0;
}

int CHartProtocol::Transact(const ByteArray& request, ByteArray& answer) {
    if (!port.IsOpen()) {
        lastErrorCode = HART_ERR_NOT_CONNECTED;
        return 0;
    }
    lastErrorCode = 0;
    auto fail = [this](uint32_t code) {
        lastErrorCode = code;
        return 0;
    };
    // Five bytes is the smallest short frame with its check byte: delimiter, address, command,
    // count, check. The long form needs four more address bytes, so nine.
    if (request.size() < 5)
        return fail(HART_ERR_BAD_REQUEST);
    answer.Clear();
    const uint32_t addressLength = (request[0] & 0x80) ? 5 : 1;
    if (addressLength == 5 && request.size() < 9)
        return fail(HART_ERR_BAD_REQUEST);
    lastCommand = DeriveCommandKey(lastCommand, request, addressLength);

    // The same buffer later takes the answer. Example: 10 preambles and a nine-byte request put 19
    // bytes on the line.
    const uint32_t preambles = static_cast<uint32_t>(std::max(Options().preamblesNum.load(), 0));
    if (preambles + request.size() > kExchangeBufferSize)
        return fail(HART_ERR_SEND);
    uint8_t buffer[kExchangeBufferSize];
    // Requests and answers may carry a password: nothing of them stays behind.
    const WipeOnExit wipeBuffer(buffer, sizeof buffer);
    std::memset(buffer, 0xFF, preambles);
    std::memcpy(buffer + preambles, request.data(), request.size());
    if (!port.Write(buffer, preambles + request.size()))
        return fail(HART_ERR_SEND);

    // A slow command of the maker's devices: its answer comes a second later.
    if (lastCommand == 126)
        platform::WaitMs(1000);

    uint32_t length = 0;
    const uint32_t code = ReadAnswerFrame(
        request, [this](uint8_t& byte) { return port.ReadByte(&byte) != 0; }, buffer, length);
    if (code != 0)
        return fail(code == kReadFailed ? platform::GetLastSystemError() : code);
    const uint32_t answerAddressLength = (buffer[0] & 0x80) ? 5 : 1;
    // In the long form the byte count stands at index 7 and the status bytes at 8 and 9.
    const uint32_t byteCount = buffer[answerAddressLength + 2];
    answer = ByteArray(buffer, length);
    const uint32_t status = answerAddressLength + 3;
    responseCode = buffer[status];
    fieldDeviceStatus = buffer[status + 1];
    // Data byte 4 (the universal revision in answers to commands 0 and 73),
    // only from an answer that holds it.
    lastRevision = byteCount >= 2 + 5 ? buffer[status + 2 + 4] : 0;

    // The answer and both status bytes are already stored, so callers can inspect them even when
    // this fails. For commands 1, 2, 3, 9 and 175, RC_UPDATE_FAILURE counts as success while
    // responseCode keeps the code.
    if (responseCode != 0) {
        const uint8_t command = request[1 + addressLength];
        const bool updateFailureIsSuccess =
            responseCode == RC_UPDATE_FAILURE &&
            (command == 1 || command == 2 || command == 3 || command == 9 || command == 175);
        if (!updateFailureIsSuccess)
            return fail(HART_ERR_DEVICE_RESPONSE);
    }
    return 1;
}

int CHartProtocol::TransactWithRetry(const ByteArray& request, ByteArray& answer) {
    // The lock is held across every attempt, so a Disconnect from another thread finds it taken
    // and cancels the port instead of closing it.
    std::lock_guard lock(portLock_);
    answer.Clear();
    if (!optionsRead)
        ReadOptions();
    ByteArray framed = request;
    framed.Append(FrameChecksum(request.data(), request.size()));
    const WipeOnExit wipeFramed(framed.data(), framed.size());
    // Example: a Count_Of_Repeat of 2 allows at most two exchanges; a negative value counts as 0.
    const int32_t attempts = std::max(Options().countOfRepeat.load(), 0);
    if (attempts == 0) {
        // No attempt allowed: the request was not sent.
        lastErrorCode = HART_ERR_SEND;
        return 0;
    }
    int result = 0;
    for (int32_t i = 0; i < attempts; ++i) {
        result = Transact(framed, answer);
        // A device that answered with a nonzero code is not asked again, and a set exitTransmit
        // stops further attempts.
        if (result || lastErrorCode == HART_ERR_DEVICE_RESPONSE || exitTransmit.load() != 0)
            break;
    }
    return result;
}

int CHartProtocol::Identify(uint8_t pollingAddress, ByteArray* addressFound) {
    // A hint of 0 makes the command key the command byte, 0.
    lastCommand = 0;
    if (!port.IsOpen()) {
        lastErrorCode = HART_ERR_NOT_CONNECTED;
        return 0;
    }
    ByteArray answer;
    if (!TransactWithRetry(ShortFrame(pollingAddress, 0, nullptr, 0), answer)) {
        uniqueAddress.Clear();
        return 0;
    }
    // Short-frame answer: four header bytes, two status bytes and the check byte surround the
    // data. 19 bytes hold data bytes 0 to 11, 22 hold 15 for revision 6 and 27 hold 20 for
    // revision 7.
    uint32_t minimum = 19;
    if (lastRevision == 6)
        minimum = 22;
    else if (lastRevision == 7)
        minimum = 27;
    if (answer.size() < minimum) {
        lastErrorCode = HART_ERR_BAD_ANSWER;
        uniqueAddress.Clear();
        return 0;
    }
    // Data bytes 1 and 2 and data bytes 9 to 11 form the unique address. Example: 0x26 and 0x0A
    // give devID 9738.
    uniqueAddress = ByteArray{answer[7], answer[8], answer[15], answer[16], answer[17]};
    universalRevision = answer[10];
    devID = answer[7] * 256u + answer[8];
    if (addressFound)
        *addressFound = uniqueAddress;
    return 1;
}

int CHartProtocol::ClosePort() {
    std::lock_guard lock(portLock_);
    return ClosePortLocked();
}

int CHartProtocol::ClosePortLocked() {
    // A port that is already closed counts as closed successfully.
    if (!port.IsOpen())
        return 1;
    if (!port.Close()) {
        lastErrorCode = platform::GetLastSystemError();
        return 0;
    }
    return 1;
}

int CHartProtocol::Disconnect() {
    std::unique_lock lock(portLock_, std::try_to_lock);
    // Any holder of the lock, whether an exchange, an open or a close, leads to a cancel.
    // lastErrorCode stays as it was on this path.
    if (!lock.owns_lock()) {
        port.Cancel();
        return 1;
    }
    lastErrorCode = 0;
    return ClosePortLocked();
}

int CHartProtocol::OpenPort(const char* portName, int32_t rtsMode) {
    std::lock_guard lock(portLock_);
    lastErrorCode = 0;
    ClosePortLocked();
    // A null port name is passed as an empty string, and the port always opens at 1200 baud.
    if (!port.Open(portName ? portName : "", 1200, rtsMode)) {
        lastErrorCode = platform::GetLastSystemError();
        return 0;
    }
    return 1;
}

} // namespace hart
