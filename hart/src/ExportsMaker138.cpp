// The maker's command exports 138 to 195 (sensor, relays, flow and level,
// alarm current, write protection and passwords, peak values, reed-switch
// lock, detailed status, firmware) and the extended commands 1025 and 1152.
//
// Every export is one exchange in the common frame (CommandExport.h). Values
// move between the frames and the caller's variables byte for byte: 16- and
// 32-bit numbers and floats turn from big-endian into host order as whole
// bit patterns, and an echo is compared byte for byte with what was sent.
#include "CommandExport.h"
#include "RelaySuffix.h"
#include "hart/HARTExports.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

using hart::ByteArray;
using hart::CommandCall;
using hart::GetBE16;
using hart::GetBE32;
using hart::PutBE16;
using hart::PutBE32;

namespace {

// A long-frame answer is its data bytes plus 11.
constexpr uint32_t AnswerLength(uint32_t dataBytes) {
    // The 11 covers every byte of a long-frame answer other than its data. For example, command
    // 153 reads 13 data bytes, so its answer must be AnswerLength(13) = 24 bytes long.
    return dataBytes + 11;
}

// The caller's 4 bytes at to receive the big-endian value at wire in host
// order; a float moves as its bit pattern.
void Take32(void* to, const uint8_t* wire) {
    // GetBE32 takes wire[0] as the most significant byte, so wire 00 00 01 02 gives 258. The
    // memcpy stores the value without a typed store, so to may point at a float or at an unaligned
    // field of a packed record.
    const uint32_t value = GetBE32(wire);
    std::memcpy(to, &value, sizeof value);
}

// The 4 bytes at from (host order; a float as its bit pattern) go to the wire
// most significant first.
void Put32(uint8_t* wire, const void* from) {
    // The memcpy reads the caller's 4 bytes whatever their type or alignment. A float keeps its
    // exact bits and is never converted to an integer value.
    uint32_t value;
    std::memcpy(&value, from, sizeof value);
    PutBE32(wire, value);
}

// A field of a packed record, by its offset (packed members must not have
// their address taken).
template <typename Record>
uint8_t* FieldOf(Record* record, std::size_t offset) {
    // Only a byte pointer is formed, so Pack, Unpack, Take32 and Put32 reach packed fields through
    // memcpy. Offset 0 is where the layout walks begin.
    return reinterpret_cast<uint8_t*>(record) + offset;
}
// The const form serves the writes (C139, C140), whose records are read but never changed.
template <typename Record>
const uint8_t* FieldOf(const Record* record, std::size_t offset) {
    return reinterpret_cast<const uint8_t*>(record) + offset;
}

// The layout of a packed record that travels field by field in its own
// order: a positive width is a number (2 or 4 bytes turn between big-endian
// and host order, 1 byte as it is), a negative width that many bytes as
// received.
using Layout = std::initializer_list<int>;

// The widths add up to 9 bytes. C138 and C139 move sizeof S_SensorParameters bytes, so this total
// and the record's size must stay equal whenever either one changes.
const Layout kSensorParametersLayout = {1, 4, 4};
// 1+1+4+4+4+1+1+1 = 17 bytes, which C164 expects as the answer length through sizeof
// S_RelayParameters.
const Layout kRelayParametersLayout = {1, 1, 4, 4, 4, 1, 1, 1};
// 1+2+63+4+4+4 = 78 bytes. The 63- and 4-byte blocks are copied exactly as received.
const Layout kSensorInformationLayout = {1, 2, -63, 4, 4, -4};

// Both pointers advance by each field's width, so record and wire stay in step. Neither is
// bounds-checked: the layout's total must fit both the record and the checked answer. With
// {1,4,4}, byte 0 is copied, and bytes 1-4 and 5-8 go through Take32 to record+1 and record+5.
void Unpack(uint8_t* record, const uint8_t* wire, Layout layout) {
    for (int width : layout) {
        if (width == 4) {
            Take32(record, wire);
        } else if (width == 2) {
            const uint16_t value = GetBE16(wire);
            std::memcpy(record, &value, sizeof value);
        } else {
            // Negative widths become byte counts here so the advance below moves the right
            // distance. Width 1 also lands here and is copied unchanged.
            width = width < 0 ? -width : width;
            std::memcpy(record, wire, static_cast<std::size_t>(width));
        }
        // After the sign flip, a -63 field moves both pointers by 63, just as a 4 moves them by 4.
        record += width;
        wire += width;
    }
}

// This mirrors Unpack on the same layout, field by field. It turns host order into big-endian, so
// Pack then Unpack with one layout returns the record unchanged.
void Pack(uint8_t* wire, const uint8_t* record, Layout layout) {
    for (int width : layout) {
        if (width == 4) {
            Put32(wire, record);
        } else if (width == 2) {
            // The 16-bit field may be unaligned inside a packed record, so it is read through
            // memcpy rather than through a uint16_t pointer.
            uint16_t value;
            std::memcpy(&value, record, sizeof value);
            PutBE16(wire, value);
        } else {
            width = width < 0 ? -width : width;
            std::memcpy(wire, record, static_cast<std::size_t>(width));
        }
        record += width;
        wire += width;
    }
}

// One exchange of this family: the request data, the number of data bytes
// the answer must carry, and the answer bytes [echoFrom, echoTo) that must
// equal the request bytes at the same places.
struct Transfer {
    // The command goes out in a single byte. The 1025 and 1152 commands therefore use
    // ExchangeExtended and never a Transfer.
    uint8_t command;
    // This may be null only when count is 0. CheckAnswer reads it over the echo range, so it must
    // hold at least echoTo bytes whenever echoTo > echoFrom.
    const uint8_t* data = nullptr;
    uint8_t count = 0;
    // This counts data bytes only; AnswerLength adds the framing when the length is checked.
    uint32_t answerBytes = 0;
    // Together with echoTo this forms a half-open range, and the defaults 0,0 mean nothing is
    // compared. C161 uses 1..5, so its float must come back but byte 0 need not.
    uint8_t echoFrom = 0;
    uint8_t echoTo = 0;
};

// Checks the answer of a successful exchange: its length, then the echo.
bool CheckAnswer(CommandCall& c, const Transfer& t) {
    // The length is tested first. Every Transfer built here has echoTo no greater than
    // answerBytes, so the memcmp below stays inside the answer.
    if (!c.ExpectLength(AnswerLength(t.answerBytes)))
        return false;
    // A mismatch becomes HART_ERR_BAD_ANSWER, and Fail's return value is what the caller receives.
    if (t.echoTo > t.echoFrom &&
        std::memcmp(c.Data() + t.echoFrom, t.data + t.echoFrom, t.echoTo - t.echoFrom) != 0)
        return c.Fail(HART_ERR_BAD_ANSWER);
    return true;
}

bool Run(CommandCall& c, const Transfer& t) {
    // The && short-circuits, so CheckAnswer only ever sees answers that Exchange accepted.
    return c.Exchange(t.command, t.data, t.count) && CheckAnswer(c, t);
}

// The same for requests that carry a password: the request frame and the
// answer that echoes it are wiped once the exchange is over (the caller
// wipes its own request bytes and, after unpacking, the answer).
bool RunSecret(CommandCall& c, const Transfer& t) {
    // The frame is built locally, so this function holds the buffer it later wipes.
    ByteArray frame = c.Object().RequestTo(t.command, t.data, t.count);
    const bool ok = c.ExchangeFrame(frame) && CheckAnswer(c, t);
    // ok is kept rather than returned early, so the wipe runs on success and failure alike.
    frame.Wipe();
    return ok;
}

bool Session(CommandCall& c) {
    // The address check runs only once the connection check has passed. Both must succeed before
    // any exchange here.
    return c.RequireConnected() && c.RequireAddress();
}

// A read without request data: the answer carries exactly dataBytes bytes,
// which unpack takes into the caller's variables (all given as non-null).
template <typename UnpackFn>
int32_t ReadValues(HHART h, uint8_t command, bool pointersGiven, uint32_t dataBytes,
                   ResponseMessageRecord* rec, UnpackFn unpack) {
    // Session is tested before the pointers. Without a session, a null pointer is therefore not
    // the error reported.
    return hart::RunCommand(h, command, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(pointersGiven))
            return false;
        // This read sends no request data and checks no echo. Only the length is tested, so unpack
        // may read exactly dataBytes from Data().
        if (!Run(c, {command, nullptr, 0, dataBytes}))
            return false;
        unpack(c.Data());
        return true;
    });
}

// A write of values passed by value: the answer carries as many data bytes as
// the request; echoed: whether all of them must come back unchanged.
int32_t WriteValues(HHART h, uint8_t command, const uint8_t* data, uint8_t count, bool echoed,
                    ResponseMessageRecord* rec) {
    // The answer must be as long as the request. When echoed is true, bytes [0, count) must match
    // too. For C179 with polarity 1, the answer needs 1 data byte, and that byte must be 1.
    return hart::RunCommand(h, command, rec, [&](CommandCall& c) {
        return Session(c) &&
               Run(c, {command, data, count, count, 0, static_cast<uint8_t>(echoed ? count : 0)});
    });
}

// The relay writes: the request's first byte names the relay, the whole
// request must come back, and the message names the relay.
int32_t WriteRelay(HHART h, uint8_t command, const uint8_t* data, uint8_t count,
                   ResponseMessageRecord* rec) {
    // data must hold at least one byte, because data[0] is read for the suffix even when the
    // exchange fails.
    return hart::RunCommand(h, command, rec, [&](CommandCall& c) {
        if (!Session(c))
            return false;
        const bool ok = Run(c, {command, data, count, count, 0, count});
        // The record is filled on both outcomes before the suffix is appended, so success and
        // failure messages alike name the relay.
        c.FillRecord();
        c.SkipFinalLookup();
        // The relay number comes from the request, not from the device's answer.
        hart::AppendRelaySuffix(c.Record(), data[0]);
        return ok;
    });
}

} // namespace

// ---- sensor parameters, limits and information ---------------------------------

HART_EXPORT int32_t HART_CALL C138_ReadSensorParameters(HHART h, S_SensorParameters* params,
                                                        uint32_t size, uint32_t* spare,
                                                        ResponseMessageRecord* rec) {
    // params and spare must both be non-null, though spare is never written. RequireSize keeps a
    // caller with too small a buffer from being written past.
    return hart::RunCommand(h, 138, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(params && spare) || !c.RequireSize(size, sizeof *params))
            return false;
        // Exactly sizeof *params data bytes must arrive, and Unpack spreads them over the record
        // by kSensorParametersLayout.
        if (!Run(c, {138, nullptr, 0, sizeof *params}))
            return false;
        Unpack(FieldOf(params, 0), c.Data(), kSensorParametersLayout);
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C139_WriteSensorParameters(HHART h, const S_SensorParameters* params,
                                                         uint32_t size, uint32_t* spare,
                                                         ResponseMessageRecord* rec) {
    return hart::RunCommand(h, 139, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(params && spare) || !c.RequireSize(size, sizeof *params))
            return false;
        // The buffer is as large as the record, and the layout fills all 9 bytes of it.
        uint8_t data[sizeof *params];
        Pack(data, FieldOf(params, 0), kSensorParametersLayout);
        // The answer must have the request's length, but its content is not compared.
        return Run(c, {139, data, sizeof data, sizeof data});
    });
}

HART_EXPORT int32_t HART_CALL C140_WriteSensorLimits(HHART h, const S_TransducerInformation* info,
                                                     uint32_t size, uint32_t* spare,
                                                     ResponseMessageRecord* rec) {
    return hart::RunCommand(h, 140, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(info && spare) || !c.RequireSize(size, sizeof *info))
            return false;
        // Three big-endian floats sit at 0, 4 and 8. offsetof is used because packed members
        // cannot have their address taken. Only these fields are sent, yet size must still cover
        // the whole record.
        uint8_t data[12];
        Put32(data, FieldOf(info, offsetof(S_TransducerInformation, lowerLimit)));
        Put32(data + 4, FieldOf(info, offsetof(S_TransducerInformation, upperLimit)));
        Put32(data + 8, FieldOf(info, offsetof(S_TransducerInformation, minimumSpan)));
        return Run(c, {140, data, sizeof data, sizeof data});
    });
}

HART_EXPORT int32_t HART_CALL C140_WriteSensorLimits_Params(HHART h, float lowerLimit,
                                                            float upperLimit, float minimumSpan,
                                                            ResponseMessageRecord* rec) {
    // This sends the same 12 bytes as C140 through WriteValues, without an echo check.
    uint8_t data[12];
    Put32(data, &lowerLimit);
    Put32(data + 4, &upperLimit);
    Put32(data + 8, &minimumSpan);
    return WriteValues(h, 140, data, sizeof data, false, rec);
}

// The port is not tested here: on a closed port the exchange itself fails
// (nothing is sent) and the record is filled as after any failed exchange.
HART_EXPORT int32_t HART_CALL C141_WriteSensorNumber(HHART h, const uint8_t* number,
                                                     ResponseMessageRecord* rec) {
    return hart::RunCommand(h, 141, rec, [&](CommandCall& c) {
        if (!c.RequireAddress() || !c.Require(number != nullptr))
            return false;
        // The byte order is reversed: number {0x01, 0x02, 0x03} goes out as 03 02 01.
        const uint8_t data[3] = {number[2], number[1], number[0]};
        return Run(c, {141, data, sizeof data, sizeof data});
    });
}

HART_EXPORT int32_t HART_CALL C160_ReadTwoWireResistance(HHART h, float* ohms,
                                                         ResponseMessageRecord* rec) {
    return hart::RunCommand(h, 160, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(ohms != nullptr))
            return false;
        // The request is a single zero byte.
        const uint8_t data[1] = {0};
        // Five data bytes come back. Byte 0 is neither compared nor returned, and the float sits
        // at 1..4.
        if (!Run(c, {160, data, sizeof data, 5}))
            return false;
        Take32(ohms, c.Data() + 1);
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C161_WriteTwoWireResistance(HHART h, float ohms,
                                                          ResponseMessageRecord* rec) {
    // data[0] stays zero, and only bytes 1..5 are echo-compared, so the device may answer any byte
    // 0.
    uint8_t data[5] = {0};
    Put32(data + 1, &ohms);
    return hart::RunCommand(h, 161, rec, [&](CommandCall& c) {
        return Session(c) && Run(c, {161, data, sizeof data, sizeof data, 1, sizeof data});
    });
}

HART_EXPORT int32_t HART_CALL C180_ReadSensorInformation(HHART h, S_SensorInformation* info,
                                                         uint32_t size, uint32_t* outLength,
                                                         ResponseMessageRecord* rec) {
    return hart::RunCommand(h, 180, rec, [&](CommandCall& c) {
        // outLength is written only after a full, correctly sized answer has been unpacked.
        if (!Session(c) || !c.Require(info && outLength) || !c.RequireSize(size, sizeof *info))
            return false;
        if (!Run(c, {180, nullptr, 0, sizeof *info}))
            return false;
        // 78 bytes, following kSensorInformationLayout.
        Unpack(FieldOf(info, 0), c.Data(), kSensorInformationLayout);
        *outLength = sizeof *info;
        return true;
    });
}

// ---- settings of the device, one value each ------------------------------------

HART_EXPORT int32_t HART_CALL C142_ReadManualAdjustment(HHART h, uint8_t* value,
                                                        ResponseMessageRecord* rec) {
    // The one data byte is handed over unchanged.
    return ReadValues(h, 142, value != nullptr, 1, rec, [&](const uint8_t* d) { *value = d[0]; });
}

HART_EXPORT int32_t HART_CALL C143_WriteManualAdjustment(HHART h, uint8_t value,
                                                         ResponseMessageRecord* rec) {
    const uint8_t data[1] = {value};
    // Only the 1-byte answer length is checked; the value itself need not be echoed.
    return WriteValues(h, 143, data, sizeof data, false, rec);
}

HART_EXPORT int32_t HART_CALL C144_StartIndicationTest(HHART h, ResponseMessageRecord* rec) {
    // With count 0, the answer must carry no data at all, an AnswerLength(0) of 11 bytes.
    return WriteValues(h, 144, nullptr, 0, false, rec);
}

HART_EXPORT int32_t HART_CALL C145_ReadOffsetScale(HHART h, float* value,
                                                   ResponseMessageRecord* rec) {
    // The float arrives as its big-endian bit pattern through Take32.
    return ReadValues(h, 145, value != nullptr, 4, rec,
                      [&](const uint8_t* d) { Take32(value, d); });
}

HART_EXPORT int32_t HART_CALL C146_WriteOffsetScale(HHART h, float value,
                                                    ResponseMessageRecord* rec) {
    uint8_t data[4];
    // This write has no echo check, unlike the relay and flow writes below.
    Put32(data, &value);
    return WriteValues(h, 146, data, sizeof data, false, rec);
}

HART_EXPORT int32_t HART_CALL C147_ReadOffsetScaleCurrentOutput(HHART h, float* value,
                                                                ResponseMessageRecord* rec) {
    // The same shape as C145: a 4-byte answer whose bit pattern becomes the float.
    return ReadValues(h, 147, value != nullptr, 4, rec,
                      [&](const uint8_t* d) { Take32(value, d); });
}

HART_EXPORT int32_t HART_CALL C148_WriteOffsetScaleCurrentOutput(HHART h, float value,
                                                                 ResponseMessageRecord* rec) {
    uint8_t data[4];
    // This is unechoed like C146; only the 4-byte length is checked.
    Put32(data, &value);
    return WriteValues(h, 148, data, sizeof data, false, rec);
}

HART_EXPORT int32_t HART_CALL C178_ReadDifferentialPressureSensorPolarity(
    HHART h, uint8_t* polarity, ResponseMessageRecord* rec) {
    // A one-byte read, copied unchanged.
    return ReadValues(h, 178, polarity != nullptr, 1, rec,
                      [&](const uint8_t* d) { *polarity = d[0]; });
}

HART_EXPORT int32_t HART_CALL C179_WriteDifferentialPressureSensorPolarity(
    HHART h, uint8_t polarity, ResponseMessageRecord* rec) {
    const uint8_t data[1] = {polarity};
    // This write is echoed: the device must return the polarity byte unchanged, or the call fails
    // with HART_ERR_BAD_ANSWER.
    return WriteValues(h, 179, data, sizeof data, true, rec);
}

HART_EXPORT int32_t HART_CALL C192_ReadLockStatusReedSwitch(HHART h, uint8_t* status,
                                                            ResponseMessageRecord* rec) {
    // A one-byte read like C178.
    return ReadValues(h, 192, status != nullptr, 1, rec, [&](const uint8_t* d) { *status = d[0]; });
}

HART_EXPORT int32_t HART_CALL C193_WriteLockStatusReedSwitch(HHART h, uint8_t status,
                                                             ResponseMessageRecord* rec) {
    const uint8_t data[1] = {status};
    // This is echoed like C179, so the lock status must come back unchanged.
    return WriteValues(h, 193, data, sizeof data, true, rec);
}

HART_EXPORT int32_t HART_CALL C195_ReadFirmwareVesion(HHART h, uint16_t* version,
                                                      ResponseMessageRecord* rec) {
    // The two bytes are taken big-endian, so wire 01 02 gives 258.
    return ReadValues(h, 195, version != nullptr, 2, rec,
                      [&](const uint8_t* d) { *version = GetBE16(d); });
}

// ---- relays of the one-relay device ------------------------------------------------

HART_EXPORT int32_t HART_CALL C149_ReadRelayTestMode(HHART h, uint8_t* mode,
                                                     ResponseMessageRecord* rec) {
    // A one-byte read, copied unchanged.
    return ReadValues(h, 149, mode != nullptr, 1, rec, [&](const uint8_t* d) { *mode = d[0]; });
}

HART_EXPORT int32_t HART_CALL C150_WriteRelayTestMode(HHART h, uint8_t mode,
                                                      ResponseMessageRecord* rec) {
    const uint8_t data[1] = {mode};
    // Echoed: the single mode byte must come back.
    return WriteValues(h, 150, data, sizeof data, true, rec);
}

HART_EXPORT int32_t HART_CALL C151_ReadRelayActivation(HHART h, uint8_t* bySetpoint,
                                                       uint8_t* byErrorFlag,
                                                       ResponseMessageRecord* rec) {
    // Two bytes, filled in request order: d[0] to bySetpoint, d[1] to byErrorFlag.
    return ReadValues(h, 151, bySetpoint && byErrorFlag, 2, rec, [&](const uint8_t* d) {
        *bySetpoint = d[0];
        *byErrorFlag = d[1];
    });
}

HART_EXPORT int32_t HART_CALL C152_WriteRelayActivationfromSetting(HHART h, uint8_t bySetpoint,
                                                                   uint8_t byErrorFlag,
                                                                   ResponseMessageRecord* rec) {
    const uint8_t data[2] = {bySetpoint, byErrorFlag};
    // Both bytes must be echoed in the same order.
    return WriteValues(h, 152, data, sizeof data, true, rec);
}

HART_EXPORT int32_t HART_CALL C153_ReadRelaySettingParameters(HHART h, uint8_t* setType,
                                                              float* setpoint1, float* setpoint2,
                                                              float* hysteresis,
                                                              ResponseMessageRecord* rec) {
    // 13 bytes: the type byte, then floats at 1, 5 and 9.
    return ReadValues(h, 153, setType && setpoint1 && setpoint2 && hysteresis, 13, rec,
                      [&](const uint8_t* d) {
                          *setType = d[0];
                          // The offsets follow the single type byte, so each float starts one byte
                          // past a multiple of 4.
                          Take32(setpoint1, d + 1);
                          Take32(setpoint2, d + 5);
                          Take32(hysteresis, d + 9);
                      });
}

HART_EXPORT int32_t HART_CALL C154_WriteRelaySettingParameters(HHART h, uint8_t setType,
                                                               float setpoint1, float setpoint2,
                                                               float hysteresis,
                                                               ResponseMessageRecord* rec) {
    // The remaining bytes start at zero and are then fully overwritten by the three Put32 calls.
    uint8_t data[13] = {setType};
    Put32(data + 1, &setpoint1);
    Put32(data + 5, &setpoint2);
    Put32(data + 9, &hysteresis);
    // Echoed: all 13 bytes, floats included, must return bit for bit.
    return WriteValues(h, 154, data, sizeof data, true, rec);
}

HART_EXPORT int32_t HART_CALL C155_ReadReayActivationDelay(HHART h, float* delay,
                                                           ResponseMessageRecord* rec) {
    // The 4-byte answer becomes the float through its bit pattern.
    return ReadValues(h, 155, delay != nullptr, 4, rec,
                      [&](const uint8_t* d) { Take32(delay, d); });
}

HART_EXPORT int32_t HART_CALL C156_WriteRelayActivationDelay(HHART h, float delay,
                                                             ResponseMessageRecord* rec) {
    uint8_t data[4];
    Put32(data, &delay);
    // Echoed, so the device must return exactly these 4 bytes.
    return WriteValues(h, 156, data, sizeof data, true, rec);
}

HART_EXPORT int32_t HART_CALL C172_ReadRelayStatus(HHART h, uint8_t* status1, uint8_t* status2,
                                                   ResponseMessageRecord* rec) {
    // Two bytes, in order, to status1 and status2.
    return ReadValues(h, 172, status1 && status2, 2, rec, [&](const uint8_t* d) {
        *status1 = d[0];
        *status2 = d[1];
    });
}

// ---- relays of the two-relay device ------------------------------------------------

// The relay asked for names the relay in the message, whatever the device echoes.
HART_EXPORT int32_t HART_CALL C164_ReadRelayParameters(HHART h, S_RelayParameters* io,
                                                       uint32_t size, uint32_t* outLength,
                                                       ResponseMessageRecord* rec) {
    return hart::RunCommand(h, 164, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(io && outLength) || !c.RequireSize(size, sizeof *io))
            return false;
        // RelayIndex is read before the exchange. On success, Unpack overwrites the whole record,
        // this field included.
        const uint8_t data[1] = {io->RelayIndex};
        // No echo range is set, so the answer's first byte may name a different relay without
        // failing.
        const bool ok = Run(c, {164, data, sizeof data, sizeof *io});
        if (ok) {
            Unpack(FieldOf(io, 0), c.Data(), kRelayParametersLayout);
            *outLength = sizeof *io;
        }
        // This runs even after a failed Run, so every outcome carries the requested relay in its
        // message.
        c.FillRecord();
        c.SkipFinalLookup();
        hart::AppendRelaySuffix(c.Record(), data[0]);
        return ok;
    });
}

HART_EXPORT int32_t HART_CALL C165_WriteSetPointparameters(HHART h, uint8_t relay,
                                                           uint8_t setpointType, float setpoint,
                                                           ResponseMessageRecord* rec) {
    // Relay, then type, then the float at 2..5. WriteRelay requires all 6 bytes back.
    uint8_t data[6] = {relay, setpointType};
    Put32(data + 2, &setpoint);
    return WriteRelay(h, 165, data, sizeof data, rec);
}

HART_EXPORT int32_t HART_CALL C166_WriteHysteresisActivationDelay(HHART h, uint8_t relay,
                                                                  float hysteresis,
                                                                  float activationDelay,
                                                                  ResponseMessageRecord* rec) {
    // Relay, then two floats at 1..4 and 5..8, 9 bytes in all.
    uint8_t data[9] = {relay};
    Put32(data + 1, &hysteresis);
    Put32(data + 5, &activationDelay);
    return WriteRelay(h, 166, data, sizeof data, rec);
}

HART_EXPORT int32_t HART_CALL
C167_WriteAlarmRelayActivationPowerUpState(HHART h, uint8_t relay, uint8_t stateOnError,
                                           uint8_t stateAtPowerUp, ResponseMessageRecord* rec) {
    // Three single bytes, each echoed unchanged.
    const uint8_t data[3] = {relay, stateOnError, stateAtPowerUp};
    return WriteRelay(h, 167, data, sizeof data, rec);
}

// ---- flow and level --------------------------------------------------------------------

HART_EXPORT int32_t HART_CALL C168_ReadBasicParametersFlowLevel(HHART h, float* Phi, float* Plo,
                                                                float* FLoH, float* LEvH,
                                                                float* LEvL,
                                                                ResponseMessageRecord* rec) {
    // Five floats at 0, 4, 8, 12 and 16 fill the 20 data bytes.
    return ReadValues(h, 168, Phi && Plo && FLoH && LEvH && LEvL, 20, rec, [&](const uint8_t* d) {
        Take32(Phi, d);
        Take32(Plo, d + 4);
        Take32(FLoH, d + 8);
        Take32(LEvH, d + 12);
        Take32(LEvL, d + 16);
    });
}

HART_EXPORT int32_t HART_CALL C169_WriteBasicParametersFlowLevel(HHART h, float Phi, float Plo,
                                                                 float FLoH, float LEvH, float LEvL,
                                                                 ResponseMessageRecord* rec) {
    uint8_t data[20];
    Put32(data, &Phi);
    Put32(data + 4, &Plo);
    Put32(data + 8, &FLoH);
    Put32(data + 12, &LEvH);
    Put32(data + 16, &LEvL);
    // Echoed, so all five floats must return bit for bit.
    return WriteValues(h, 169, data, sizeof data, true, rec);
}

HART_EXPORT int32_t HART_CALL C170_ReadFlowCutoffHysteresis(HHART h, float* cutoff,
                                                            float* hysteresis,
                                                            ResponseMessageRecord* rec) {
    // Two floats, the cutoff at 0 and the hysteresis at 4.
    return ReadValues(h, 170, cutoff && hysteresis, 8, rec, [&](const uint8_t* d) {
        Take32(cutoff, d);
        Take32(hysteresis, d + 4);
    });
}

HART_EXPORT int32_t HART_CALL C171_WriteFlowCutoffHysteresis(HHART h, float cutoff,
                                                             float hysteresis,
                                                             ResponseMessageRecord* rec) {
    uint8_t data[8];
    Put32(data, &cutoff);
    Put32(data + 4, &hysteresis);
    // Echoed like C169.
    return WriteValues(h, 171, data, sizeof data, true, rec);
}

// ---- alarm current ---------------------------------------------------------------------

HART_EXPORT int32_t HART_CALL C173_WriteAlarmCurrentParameters(HHART h, uint8_t alarmLevel,
                                                               float first, float second,
                                                               ResponseMessageRecord* rec) {
    // The level byte is followed by two floats at 1 and 5.
    uint8_t data[9] = {alarmLevel};
    Put32(data + 1, &first);
    Put32(data + 5, &second);
    return WriteValues(h, 173, data, sizeof data, true, rec);
}

HART_EXPORT int32_t HART_CALL C174_ReadHoldAlarmCurrentTypeParameters(HHART h, uint8_t* holdType,
                                                                      float* holdTime,
                                                                      ResponseMessageRecord* rec) {
    // The type byte, then the hold time at 1..4.
    return ReadValues(h, 174, holdType && holdTime, 5, rec, [&](const uint8_t* d) {
        *holdType = d[0];
        Take32(holdTime, d + 1);
    });
}

// Response code 8 is a success here: the device rounded the hold time to a
// whole number and echoes what it took, which goes back to the caller; the
// message is then the command's success row.
HART_EXPORT int32_t HART_CALL C175_WriteHoldAlarmCurrentTypeParameters(HHART h,
                                                                       const uint8_t* holdType,
                                                                       float* holdTime,
                                                                       ResponseMessageRecord* rec) {
    return hart::RunCommand(h, 175, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(holdType && holdTime))
            return false;
        // The request copies the caller's values. Only byte 0 is echo-compared, so a hold time
        // that differs from the one sent does not fail the call.
        uint8_t data[5] = {*holdType};
        Put32(data + 1, holdTime);
        const bool ok = Run(c, {175, data, sizeof data, sizeof data, 0, 1});
        hart::CHartProtocol& o = c.Object();
        // The response code is checked whatever ok is. The device's hold time replaces the
        // caller's only when the answer passed the length check.
        if (o.responseCode == RC_UPDATE_FAILURE) {
            if (ok)
                Take32(holdTime, c.Data() + 1);
            // The message is rewritten only when the caller gave a record.
            if (c.Record())
                o.FindMessage(o.lastCommand, RC_SUCCESS, c.Record());
            c.SkipFinalLookup();
        }
        return ok;
    });
}

// ---- write protection and HART password ------------------------------------------------
// The passwords travel as the caller gives them. The caller's record keeps
// the passwords it sent (the device's echo of them is not taken over), and
// no copy of a password stays in the library: the request bytes, the frame
// and the answer are wiped after the exchange.

namespace {
template <typename Record>
int32_t WritePasswordRecord(HHART h, uint8_t command, Record* io, uint32_t size,
                            uint32_t* outLength, ResponseMessageRecord* rec, bool hasState,
                            Layout layout) {
    // This serves both 162 and 163. The layout's widths must add up to sizeof Record, since data
    // is exactly that large: {1,4} gives 5 bytes, {2,2} gives 4.
    return hart::RunCommand(h, command, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(io && outLength) || !c.RequireSize(size, sizeof *io))
            return false;
        uint8_t data[sizeof *io];
        Pack(data, FieldOf(io, 0), layout);
        // No echo range is set: the echoed password bytes are neither compared nor copied back.
        const bool ok = RunSecret(c, {command, data, sizeof data, sizeof data});
        // The local request bytes are wiped right after the exchange, whatever its outcome.
        hart::WipeBytes(data, sizeof data);
        if (ok) {
            // Only answer byte 0 goes back, into the record's first byte. The remaining fields
            // keep what the caller sent.
            if (hasState)
                *FieldOf(io, 0) = c.Data()[0];
            *outLength = sizeof *io;
        }
        // This wipe must come after byte 0 is read above.
        c.WipeAnswer();
        return ok;
    });
}
} // namespace

HART_EXPORT int32_t HART_CALL C162_ChangeWriteProtectState(HHART h, S_WriteProtectState* io,
                                                           uint32_t size, uint32_t* outLength,
                                                           ResponseMessageRecord* rec) {
    // A state byte and a 4-byte password, 5 bytes in all.
    return WritePasswordRecord(h, 162, io, size, outLength, rec, true, {1, 4});
}

HART_EXPORT int32_t HART_CALL C162_ChangeWriteProtectState_LUMQ(HHART h,
                                                                S_WriteProtectState_LUMQ* io,
                                                                uint32_t size, uint32_t* outLength,
                                                                ResponseMessageRecord* rec) {
    // A state byte and a 2-byte password, 3 bytes in all.
    return WritePasswordRecord(h, 162, io, size, outLength, rec, true, {1, 2});
}

HART_EXPORT int32_t HART_CALL C163_WriteHartPassword(HHART h, S_HartPassword* io, uint32_t size,
                                                     uint32_t* outLength,
                                                     ResponseMessageRecord* rec) {
    // Two 4-byte words; no state is copied back.
    return WritePasswordRecord(h, 163, io, size, outLength, rec, false, {4, 4});
}

HART_EXPORT int32_t HART_CALL C163_WriteHartPassword_LUMQ(HHART h, S_HartPassword_LUMQ* io,
                                                          uint32_t size, uint32_t* outLength,
                                                          ResponseMessageRecord* rec) {
    // Two 2-byte words; no state is copied back.
    return WritePasswordRecord(h, 163, io, size, outLength, rec, false, {2, 2});
}

// ---- peak values -------------------------------------------------------------------------

namespace {
template <typename Record>
int32_t ReadWords(HHART h, uint32_t key, Record* values, uint32_t size, uint32_t* outLength,
                  ResponseMessageRecord* rec) {
    // key chooses the message rows, but the exchange below always sends command 176.
    return hart::RunCommand(h, key, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(values && outLength) || !c.RequireSize(size, sizeof *values))
            return false;
        // The whole record must arrive as answer data.
        if (!Run(c, {176, nullptr, 0, sizeof *values}))
            return false;
        // Every field is treated as a 4-byte big-endian word, so sizeof Record must be a multiple
        // of 4. A 16-byte record gives words at 0, 4, 8 and 12.
        for (uint32_t i = 0; i < sizeof *values; i += 4)
            Take32(FieldOf(values, i), c.Data() + i);
        *outLength = sizeof *values;
        return true;
    });
}
} // namespace

HART_EXPORT int32_t HART_CALL C176_ReadOverrangeValues(HHART h, S_OverrangeValues* values,
                                                       uint32_t size, uint32_t* outLength,
                                                       ResponseMessageRecord* rec) {
    return ReadWords(h, 176, values, size, outLength, rec);
}

// The family's own message rows: the key 176 with the variant bit B, which
// stays in the object after the call.
HART_EXPORT int32_t HART_CALL C176_ReadOverrangeValues_ORN69W(HHART h,
                                                              S_OverrangeValues_ORN69W* values,
                                                              uint32_t size, uint32_t* outLength,
                                                              ResponseMessageRecord* rec) {
    return ReadWords(h, 176 | COMMAND_KEY_VARIANT_B, values, size, outLength, rec);
}

HART_EXPORT int32_t HART_CALL C177_ResetOverrangeValues(HHART h, uint16_t password,
                                                        ResponseMessageRecord* rec) {
    // The 16-bit password goes out big-endian and must be echoed exactly. The frame, the answer
    // and the local bytes are all wiped afterwards.
    return hart::RunCommand(h, 177, rec, [&](CommandCall& c) {
        if (!Session(c))
            return false;
        uint8_t data[2];
        PutBE16(data, password);
        const bool ok = RunSecret(c, {177, data, sizeof data, sizeof data, 0, sizeof data});
        hart::WipeBytes(data, sizeof data);
        c.WipeAnswer();
        return ok;
    });
}

// ---- detailed status -------------------------------------------------------------------

// The caller says how many status bytes it expects; the answer must carry
// exactly that many.
HART_EXPORT int32_t HART_CALL C194_ReadDetailedStatusDevice(HHART h, uint8_t* out, uint32_t size,
                                                            uint32_t* outLength,
                                                            ResponseMessageRecord* rec) {
    // size is both the expected data length and the number of bytes written to out. With size 0,
    // the answer must carry no data, nothing is copied, and outLength becomes 0.
    return hart::RunCommand(h, 194, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(out && outLength))
            return false;
        // The request carries no data bytes.
        if (!c.Exchange(194))
            return false;
        if (c.DataLength() != size)
            return c.Fail(HART_ERR_BAD_ANSWER);
        if (size > 0)
            std::memcpy(out, c.Data(), size);
        *outLength = size;
        return true;
    });
}

// ---- extended commands -----------------------------------------------------------------
// Command 31 carries the 16-bit number first; the answer echoes it and a zero
// byte (data bytes 0 to 2, not examined) before the command's own data.

HART_EXPORT int32_t HART_CALL C1025_ReadSensorParameters(HHART h, S_ExtSensorParameters* params,
                                                         uint32_t size, uint32_t* spare,
                                                         ResponseMessageRecord* rec) {
    // The answer must hold 7 data bytes. Bytes 3 and 4 go into the record, while bytes 5 and 6 are
    // not read.
    return hart::RunCommand(h, 1025, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(params && spare) || !c.RequireSize(size, sizeof *params))
            return false;
        // A single zero byte follows the command number.
        const uint8_t data[1] = {0};
        if (!c.ExchangeExtended(1025, data, sizeof data) || !c.ExpectLength(AnswerLength(7)))
            return false;
        params->sensorType = c.Data()[3];
        params->connectionScheme = c.Data()[4];
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C1152_WriteSensorParameters(HHART h, S_ExtSensorParameters* io,
                                                          uint32_t size, uint32_t* outLength,
                                                          ResponseMessageRecord* rec) {
    return hart::RunCommand(h, 1152, rec, [&](CommandCall& c) {
        if (!Session(c) || !c.Require(io && outLength) || !c.RequireSize(size, sizeof *io))
            return false;
        // A zero byte comes first, then the two values.
        const uint8_t data[3] = {0, io->sensorType, io->connectionScheme};
        // Five data bytes are expected. The values the answer carries replace the caller's, so the
        // record ends up holding what the device returned.
        if (!c.ExchangeExtended(1152, data, sizeof data) || !c.ExpectLength(AnswerLength(5)))
            return false;
        io->sensorType = c.Data()[3];
        io->connectionScheme = c.Data()[4];
        *outLength = sizeof *io;
        return true;
    });
}
