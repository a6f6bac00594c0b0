/*
 * Builds MIDI Tuning Standard system-exclusive messages from one frequency per key, and the
 * controller sequence that selects a tuning on a channel. Each builder first checks its numbers
 * and, when one is out of range, returns a refusal without messages. Frequencies are packed three
 * bytes per key through EncodeFrequency, and each clamped key is counted in m_nClamped. The two
 * dump forms share MakeDump, single-note changes are split into runs of MAX_NOTE_CHANGES keys, and
 * the octave forms turn the scale into per-key cents deviations, check them, then encode the
 * octave from middle C. The byte layouts are the ones MtsDecoder reads back.
 */
#include "mts/TuningMessages.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include "mts/FrequencyData.h"
#include "text/Text.h"

namespace quenbar::mts
{
namespace
{
constexpr std::uint8_t SUB_BULK_DUMP = 0x01;
constexpr std::uint8_t SUB_NOTE_CHANGE = 0x02;
constexpr std::uint8_t SUB_BANK_DUMP = 0x04;
constexpr std::uint8_t SUB_NOTE_CHANGE_BANK = 0x07;
constexpr std::uint8_t SUB_OCTAVE_1 = 0x08;
constexpr std::uint8_t SUB_OCTAVE_2 = 0x09;

// Keys of one octave must repeat within this many cents.
constexpr double OCTAVE_TOLERANCE_CENTS = 0.01;
// 2-byte octave form: 8192 steps per 100 cents around 40 00.
constexpr double OCTAVE_2_STEPS_PER_CENT = 81.92;
// 8192 is 40 00 in 14 bits, which means zero cents; 81.92 steps per cent is 8192 / 100.
constexpr int OCTAVE_2_ZERO = 8192;
// The largest 14-bit value, 7F 7F. A shift of +100 cents would need 16384.
constexpr int OCTAVE_2_TOP = 16383;

// Formats with exactly nDecimals digits after the point; for example, 12.5 gives "12.50".
std::string Fixed(double dValue, int nDecimals = 2)
{
    char szBuffer[64];
    const auto Result = std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), dValue,
                                      std::chars_format::fixed, nDecimals);
    return std::string(szBuffer, Result.ptr);
}

CMessageResult Refuse(std::string strMessage)
{
    CMessageResult Result;
    Result.m_bOk = false;
    Result.m_strError = std::move(strMessage);
    return Result;
}

// Empty when the number lies in 0..127, else the refusal.
std::string CheckSevenBits(const char* pszWhat, int nValue)
{
    if (nValue >= 0 && nValue <= 127)
        return {};
    return std::string(pszWhat) + " " + std::to_string(nValue) + " is outside 0 to 127.";
}

// Checks the device, then the bank only when one is given, then the program, and returns the first
// refusal, or an empty string when all lie within 0..127.
std::string CheckNumbers(int nDevice, std::optional<int> nBank, int nProgram)
{
    std::string strError = CheckSevenBits("Device ID", nDevice);
    if (strError.empty() && nBank)
        strError = CheckSevenBits("Tuning bank", *nBank);
    if (strError.empty())
        strError = CheckSevenBits("Tuning program", nProgram);
    return strError;
}

void AppendFrequency(CMidiMessage& Message, double dFreq, int& nClamped)
{
    // The key byte, then the high and low bytes, in the order ReadKeys reads them. Clamping is
    // counted per key and is not treated as an error.
    bool bClamped = false;
    const CFrequencyData Data = EncodeFrequency(dFreq, &bClamped);
    Message.insert(Message.end(), {Data.m_nKey, Data.m_nHigh, Data.m_nLow});
    if (bClamped)
        ++nClamped;
}

CMessageResult MakeDump(const std::array<double, NOTE_COUNT>& adFreq, const std::string& strName,
                        int nDevice, std::optional<int> nBank, int nProgram)
{
    if (std::string strError = CheckNumbers(nDevice, nBank, nProgram); !strError.empty())
        return Refuse(strError);
    CMessageResult Result;
    // The head is always non-real-time (7E). The sub-ID is 01 for the bulk dump, or 04 for the
    // bank form, which also puts the bank byte before the program.
    CMidiMessage Message{SYSEX_START, UNIVERSAL_NON_REAL_TIME, static_cast<std::uint8_t>(nDevice),
                         SUB_ID_TUNING, nBank ? SUB_BANK_DUMP : SUB_BULK_DUMP};
    if (nBank)
        Message.push_back(static_cast<std::uint8_t>(*nBank));
    Message.push_back(static_cast<std::uint8_t>(nProgram));
    const auto Name = NameBytes(strName);
    Message.insert(Message.end(), Name.begin(), Name.end());
    for (double dFreq : adFreq)
        AppendFrequency(Message, dFreq, Result.m_nClamped);
    // Taken before it is appended, so nEnd is the current size and every byte after F0 is covered.
    // F7 follows the checksum.
    Message.push_back(DumpChecksum(Message, Message.size()));
    Message.push_back(SYSEX_END);
    Result.m_lstMessages.push_back(std::move(Message));
    return Result;
}
} // namespace

std::array<std::uint8_t, NAME_LENGTH> NameBytes(const std::string& strName)
{
    std::array<std::uint8_t, NAME_LENGTH> Bytes;
    Bytes.fill(' ');
    // The name as the list shows it: a name that is not UTF-8 throughout is
    // Windows-1252, one byte a character.
    const std::string strText = DecodeText(strName);
    std::size_t nOut = 0;
    for (const char ch : strText)
    {
        // Output stops at 16 bytes, so a longer name is cut. For example, decoded "Café" (é as C3
        // A9) gives C, a, f and '?', with A9 skipped, then twelve spaces.
        if (nOut == Bytes.size())
            break;
        const auto nByte = static_cast<std::uint8_t>(ch);
        // The decoded text is valid UTF-8: a continuation byte belongs to the
        // character whose '?' stands already.
        if ((nByte & 0xC0) == 0x80)
            continue;
        // Control characters and DEL become '?' as well, so every byte is a printable 7-bit data
        // byte.
        Bytes[nOut++] = nByte >= 0x20 && nByte <= 0x7E ? nByte : static_cast<std::uint8_t>('?');
    }
    return Bytes;
}

std::uint8_t DumpChecksum(const CMidiMessage& Message, std::size_t nEnd)
{
    std::uint8_t nSum = 0;
    // XOR of bytes 1 to nEnd − 1, stopping at the end of Message if nEnd runs past it. The result
    // is masked to 7 bits, so it stays a data byte.
    for (std::size_t i = 1; i < nEnd && i < Message.size(); ++i)
        nSum ^= Message[i];
    return nSum & 0x7F;
}

CMessageResult MakeBulkDump(const std::array<double, NOTE_COUNT>& adFreq,
                            const std::string& strName, int nDevice, int nProgram)
{
    return MakeDump(adFreq, strName, nDevice, std::nullopt, nProgram);
}

CMessageResult MakeBankDump(const std::array<double, NOTE_COUNT>& adFreq,
                            const std::string& strName, int nDevice, int nBank, int nProgram)
{
    return MakeDump(adFreq, strName, nDevice, nBank, nProgram);
}

CMessageResult MakeNoteChanges(const std::array<double, NOTE_COUNT>& adFreq, int nDevice,
                               std::optional<int> nBank, int nProgram, bool bRealTime)
{
    if (std::string strError = CheckNumbers(nDevice, nBank, nProgram); !strError.empty())
        return Refuse(strError);
    // The no-bank form (sub-ID 02) is built only as a real-time (7F) message, so asking for it
    // without real time is refused.
    if (!nBank && !bRealTime)
        return Refuse("Single-note tuning changes without a bank exist only in real time.");
    CMessageResult Result;
    // Keys go out in runs of MAX_NOTE_CHANGES, and the last run holds the rest. For example, 128
    // keys would give one message of 127 keys and one of 1.
    for (int nFirst = 0; nFirst < NOTE_COUNT; nFirst += MAX_NOTE_CHANGES)
    {
        const int nCount = std::min(MAX_NOTE_CHANGES, NOTE_COUNT - nFirst);
        // F0, then 7F in real time or 7E otherwise, the device, 08, and 02, or 07 with the bank
        // inserted. The program and the key count follow.
        CMidiMessage Message{SYSEX_START, bRealTime ? UNIVERSAL_REAL_TIME : UNIVERSAL_NON_REAL_TIME,
                             static_cast<std::uint8_t>(nDevice), SUB_ID_TUNING,
                             nBank ? SUB_NOTE_CHANGE_BANK : SUB_NOTE_CHANGE};
        if (nBank)
            Message.push_back(static_cast<std::uint8_t>(*nBank));
        Message.push_back(static_cast<std::uint8_t>(nProgram));
        Message.push_back(static_cast<std::uint8_t>(nCount));
        for (int nKey = nFirst; nKey < nFirst + nCount; ++nKey)
        {
            Message.push_back(static_cast<std::uint8_t>(nKey));
            AppendFrequency(Message, adFreq[static_cast<std::size_t>(nKey)], Result.m_nClamped);
        }
        Message.push_back(SYSEX_END);
        Result.m_lstMessages.push_back(std::move(Message));
    }
    return Result;
}

CMessageResult MakeOctaveTuning(const std::array<double, NOTE_COUNT>& adFreq, int nBytes,
                                ChannelMask Channels, int nDevice, bool bRealTime)
{
    if (std::string strError = CheckSevenBits("Device ID", nDevice); !strError.empty())
        return Refuse(strError);
    if (nBytes != 1 && nBytes != 2)
        return Refuse("The octave tuning form has 1 or 2 bytes per note.");
    const std::string strForm = nBytes == 1 ? "1-byte" : "2-byte";

    // Cents of every key from 12-tone equal temperament at A440.
    std::array<double, NOTE_COUNT> adCents{};
    // A key's deviation is its cents above NOTE0_FREQ minus 100 per key, so a key exactly on
    // 12-tone equal temperament gets 0. A frequency that is not finite and positive refuses before
    // its cents are used.
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const double dFreq = adFreq[static_cast<std::size_t>(nKey)];
        if (!std::isfinite(dFreq) || dFreq <= 0.0)
            return Refuse("Key " + std::to_string(nKey) + " has no usable frequency.");
        adCents[static_cast<std::size_t>(nKey)] = FreqToCents(dFreq, NOTE0_FREQ) - 100.0 * nKey;
    }
    // dStep minus CENTS_PER_OCTAVE is just the difference of the two keys' deviations. The test
    // therefore asks that key k and key k − 12 deviate alike within 0.01 cent.
    for (int nKey = 12; nKey < NOTE_COUNT; ++nKey)
    {
        const double dStep = CENTS_PER_OCTAVE + adCents[static_cast<std::size_t>(nKey)] -
                             adCents[static_cast<std::size_t>(nKey - 12)];
        if (std::abs(dStep - CENTS_PER_OCTAVE) > OCTAVE_TOLERANCE_CENTS)
            return Refuse("Key " + std::to_string(nKey) + " lies " + Fixed(dStep, 3) +
                          " cents above key " + std::to_string(nKey - 12) +
                          ", not an octave: the " + strForm +
                          " octave tuning needs a scale that repeats every 12 keys.");
    }
    std::array<int, 12> anValues{};
    // Every key is checked against the rounded value the form would send. The 1-byte form takes
    // −64..+63 cents, so 63.4 fits while 63.6 rounds to 64 and is refused. The 2-byte form takes
    // ±8192 steps, that is ±100 cents.
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const double dCents = adCents[static_cast<std::size_t>(nKey)];
        const bool bFits = nBytes == 1
                               ? std::round(dCents) >= -64.0 && std::round(dCents) <= 63.0
                               : std::round(dCents * OCTAVE_2_STEPS_PER_CENT) >= -OCTAVE_2_ZERO &&
                                     std::round(dCents * OCTAVE_2_STEPS_PER_CENT) <= OCTAVE_2_ZERO;
        if (!bFits)
            return Refuse("Key " + std::to_string(nKey) + " lies " + Fixed(dCents) +
                          " cents from 12-tone equal temperament: the " + strForm +
                          " octave tuning reaches " +
                          (nBytes == 1 ? "-64 to +63 cents." : "-100 to +100 cents."));
    }
    // The values come from the octave of middle C, the one a player hears most.
    for (int nClass = 0; nClass < 12; ++nClass)
    {
        const double dCents = adCents[static_cast<std::size_t>(60 + nClass)];
        // In the 1-byte form a value is 64 + cents, so 0 cents sends 64 (40). In the 2-byte form
        // it is 8192 + cents × 81.92, so +50 cents sends 12288 (60 00), and +100 cents would give
        // 16384, which is held at 16383.
        anValues[static_cast<std::size_t>(nClass)] =
            nBytes == 1
                ? 64 + static_cast<int>(std::round(dCents))
                : std::min(OCTAVE_2_TOP, OCTAVE_2_ZERO + static_cast<int>(std::round(
                                                             dCents * OCTAVE_2_STEPS_PER_CENT)));
    }

    // The channel mask is split into 2 + 7 + 7 bits across three bytes; for example,
    // ALL_PORT_CHANNELS gives 03 7F 7F. DecodeOctave puts it back together.
    CMidiMessage Message{SYSEX_START,
                         bRealTime ? UNIVERSAL_REAL_TIME : UNIVERSAL_NON_REAL_TIME,
                         static_cast<std::uint8_t>(nDevice),
                         SUB_ID_TUNING,
                         nBytes == 1 ? SUB_OCTAVE_1 : SUB_OCTAVE_2,
                         static_cast<std::uint8_t>((Channels >> 14) & 0x03),
                         static_cast<std::uint8_t>((Channels >> 7) & 0x7F),
                         static_cast<std::uint8_t>(Channels & 0x7F)};
    for (int nValue : anValues)
    {
        if (nBytes == 1)
        {
            Message.push_back(static_cast<std::uint8_t>(nValue));
        }
        else
        {
            // High seven bits first. Values are at most 16383, so both bytes stay below 80.
            Message.push_back(static_cast<std::uint8_t>(nValue >> 7));
            Message.push_back(static_cast<std::uint8_t>(nValue & 0x7F));
        }
    }
    Message.push_back(SYSEX_END);
    CMessageResult Result;
    Result.m_lstMessages.push_back(std::move(Message));
    return Result;
}

CMessageResult MakeTuningSelect(int nChannel, std::optional<int> nBank, int nProgram)
{
    if (nChannel < 1 || nChannel > PORT_CHANNELS)
        return Refuse("MIDI channel " + std::to_string(nChannel) + " is outside 1 to 16.");
    // Device 0 always passes, so only the bank and the program are checked here.
    if (std::string strError = CheckNumbers(0, nBank, nProgram); !strError.empty())
        return Refuse(strError);
    const auto nStatus = static_cast<std::uint8_t>(0xB0 | (nChannel - 1));
    CMessageResult Result;
    const auto Controller = [&](std::uint8_t nNumber, int nValue) {
        Result.m_lstMessages.push_back({nStatus, nNumber, static_cast<std::uint8_t>(nValue)});
    };
    // Each select is controller 101, then 100, then data entry 6, the order DecodeChannel's
    // per-channel state relies on. With a bank the sequence is nine messages, without one it is
    // six.
    if (nBank)
    {
        Controller(101, 0x00);
        Controller(100, 0x04);
        Controller(6, *nBank);
    }
    Controller(101, 0x00);
    Controller(100, 0x03);
    Controller(6, nProgram);
    // Closing with the null RPN (7F 7F) leaves no tuning parameter selected, so a later data entry
    // on the channel is not taken as a select.
    Controller(101, 0x7F);
    Controller(100, 0x7F);
    return Result;
}
} // namespace quenbar::mts
