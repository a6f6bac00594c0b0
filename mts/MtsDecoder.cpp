/*
 * Turns complete MIDI messages into decoded tuning records, or first splits a raw byte stream into
 * messages and then decodes them. A system-exclusive message must end in F7 and carry only 7-bit
 * data; a universal tuning message then goes by sub-ID to the dump, single-note or octave decoder,
 * and each of these checks the exact length before reading. Channel messages pass through a
 * per-channel registered-parameter state, so a data entry counts as a bank or program select only
 * after controllers 101 and 100 chose RPN 0004 or 0003. Decoding stops at the first malformed
 * message, and every other message becomes an OTHER entry.
 */
#include "mts/MtsDecoder.h"

#include "mts/FrequencyData.h"
#include "mts/TuningMessages.h"

namespace quenbar::mts
{
namespace
{
// Three frequency bytes for each key, the key data that lies between a dump's name and its
// checksum.
constexpr std::size_t DUMP_DATA = 3 * NOTE_COUNT;

// The registered-parameter number last chosen on one channel. It starts at 7F 7F, the null RPN, so
// a data entry sent before any selection is never read as a tuning select.
class CRpnState
{
public:
    int m_nMsb = 0x7F;
    int m_nLsb = 0x7F;
};

// Each decoder below reads one family of tuning messages whose sub-ID it was
// given; false with strError when the message is not well formed.

bool Fail(std::string& strError, const std::string& strWhat)
{
    // Setting the text and returning false lets each decoder refuse in a single return statement.
    strError = strWhat;
    return false;
}

// nCount keys of three frequency bytes from nPos on, each after its key
// number when bWithKey, else keys 0, 1, 2 ...; "no change" keys are left out.
void ReadKeys(const CMidiMessage& M, std::size_t nPos, bool bWithKey, std::size_t nCount,
              CDecodedMessage& Out)
{
    // Callers have already matched M's length to nCount, so every index stays inside M. Skipped
    // keys leave gaps, which is why each entry in m_lstKeys carries its key number.
    for (std::size_t i = 0; i < nCount; ++i)
    {
        int nKey = static_cast<int>(i);
        if (bWithKey)
            nKey = M[nPos++];
        CFrequencyData Data;
        Data.m_nKey = M[nPos];
        Data.m_nHigh = M[nPos + 1];
        Data.m_nLow = M[nPos + 2];
        nPos += 3;
        if (!Data.IsNoChange())
            Out.m_lstKeys.emplace_back(nKey, DecodeFrequency(Data));
    }
}

// 08 01 and 08 04: a whole table with its name and checksum.
bool DecodeDump(const CMidiMessage& M, bool bBank, CDecodedMessage& Out, std::string& strError)
{
    // The head is F0 7E dd 08 01 tt, or F0 7E dd 08 04 bb tt with a bank. The program is therefore
    // always the last head byte, and the bank sits at index 5.
    const std::size_t nHead = bBank ? 7 : 6;
    // The size is the head, 16 name bytes, the key data, then the checksum and F7: 6 + 16 + 3 ×
    // NOTE_COUNT + 2 for the bulk form.
    const std::size_t nSize = nHead + NAME_LENGTH + DUMP_DATA + 2;
    if (M.size() != nSize)
        return Fail(strError, "a tuning dump of " + std::to_string(M.size()) + " bytes; it has " +
                                  std::to_string(nSize) + ".");
    Out.m_eKind = bBank ? EDecodedKind::BANK_DUMP : EDecodedKind::BULK_DUMP;
    if (bBank)
        Out.m_nBank = M[5];
    Out.m_nProgram = M[nHead - 1];
    Out.m_strName.assign(M.begin() + static_cast<long>(nHead),
                         M.begin() + static_cast<long>(nHead + NAME_LENGTH));
    // The checksum covers byte 1 up to the byte before it, the same range MakeDump gives
    // DumpChecksum before appending it. DecodeSysex has already confirmed the F7.
    const std::uint8_t nSum = DumpChecksum(M, M.size() - 2);
    if (nSum != M[M.size() - 2])
        return Fail(strError, "the checksum is " + std::to_string(M[M.size() - 2]) +
                                  ", the bytes give " + std::to_string(nSum) + ".");
    ReadKeys(M, nHead + NAME_LENGTH, false, NOTE_COUNT, Out);
    return true;
}

// 08 02 and 08 07: some keys, each with its number.
bool DecodeNoteChange(const CMidiMessage& M, bool bBank, CDecodedMessage& Out,
                      std::string& strError)
{
    // Without a bank the head F0 7F dd 08 02 tt ll ends with the key count. The bank form inserts
    // bb at index 5, which moves the program and the count one place on.
    const std::size_t nHead = bBank ? 8 : 7;
    if (M.size() < nHead + 1)
        return Fail(strError, "a single-note tuning change is cut short.");
    const std::size_t nCount = M[nHead - 1];
    // Each key takes four bytes, its number and three frequency bytes, and F7 closes the message.
    // For example, two keys without a bank need 7 + 8 + 1 = 16 bytes.
    if (M.size() != nHead + 4 * nCount + 1)
        return Fail(strError, "a single-note tuning change announces " + std::to_string(nCount) +
                                  " key(s) in " + std::to_string(M.size()) + " bytes.");
    Out.m_eKind = EDecodedKind::NOTE_CHANGE;
    if (bBank)
        Out.m_nBank = M[5];
    Out.m_nProgram = M[nHead - 2];
    ReadKeys(M, nHead, true, nCount, Out);
    return true;
}

// 08 08 and 08 09: twelve offsets for the channels named, in one or two bytes.
bool DecodeOctave(const CMidiMessage& M, bool bTwo, CDecodedMessage& Out, std::string& strError)
{
    // Eight head bytes up to the three channel bytes, then twelve values of one or two bytes, then
    // F7: 21 or 33 bytes.
    const std::size_t nSize = 8 + (bTwo ? 24 : 12) + 1;
    if (M.size() != nSize)
        return Fail(strError, "a scale/octave tuning of " + std::to_string(M.size()) +
                                  " bytes; it has " + std::to_string(nSize) + ".");
    Out.m_eKind = bTwo ? EDecodedKind::OCTAVE_2 : EDecodedKind::OCTAVE_1;
    // Byte 5 holds channel bits 14–15 in its low two bits, byte 6 holds bits 7–13 and byte 7 bits
    // 0–6. For example, 03 7F 7F gives 0xFFFF.
    Out.m_nChannels = static_cast<std::uint16_t>(((M[5] & 0x03) << 14) | (M[6] << 7) | M[7]);
    for (std::size_t i = 0; i < 12; ++i)
    {
        // A 1-byte value is cents offset by 64, so 40 gives 0 and 00 gives −64. A 2-byte value is
        // 14-bit with 40 00 as zero and 8192 steps per 100 cents, so 60 00 (12288) gives +50.
        Out.m_adCents[i] =
            bTwo ? (((M[8 + 2 * i] << 7) | M[9 + 2 * i]) - 8192) * 100.0 / 8192.0 : M[8 + i] - 64.0;
    }
    return true;
}

// Decodes one system-exclusive message; false with strError.
bool DecodeSysex(const CMidiMessage& M, CDecodedMessage& Out, std::string& strError)
{
    // These checks come before any header byte is read. The loop then requires every byte between
    // F0 and F7 to be 7-bit data.
    if (M.size() < 2 || M.back() != SYSEX_END)
        return Fail(strError, "a system-exclusive message does not end with F7.");
    for (std::size_t i = 1; i + 1 < M.size(); ++i)
    {
        if (M[i] & 0x80)
            return Fail(strError,
                        "byte " + std::to_string(i) + " inside the message has its top bit set.");
    }
    // The size test comes first so that M[3] and M[4] exist. A message that is not a universal
    // tuning message is accepted and passed over.
    if (M.size() < 6 || (M[1] != UNIVERSAL_NON_REAL_TIME && M[1] != UNIVERSAL_REAL_TIME) ||
        M[3] != SUB_ID_TUNING)
    {
        Out.m_eKind = EDecodedKind::OTHER;
        return true;
    }
    Out.m_bRealTime = M[1] == UNIVERSAL_REAL_TIME;
    Out.m_nDevice = M[2];
    switch (M[4])
    {
    case 0x01:
    case 0x04:
        return DecodeDump(M, M[4] == 0x04, Out, strError);
    case 0x02:
    case 0x07:
        return DecodeNoteChange(M, M[4] == 0x07, Out, strError);
    case 0x08:
    case 0x09:
        return DecodeOctave(M, M[4] == 0x09, Out, strError);
    default:
        Out.m_eKind = EDecodedKind::OTHER;
        return true;
    }
}

// Only three-byte control changes (B0–BF) are read. Controllers 101 and 100 update the channel's
// state, and a data entry (6) is classed by the state in force at that moment, so the order 101,
// 100, 6 matters. m_nValue is set for every data entry, including one left as OTHER.
void DecodeChannel(const CMidiMessage& M, CRpnState& State, CDecodedMessage& Out)
{
    Out.m_eKind = EDecodedKind::OTHER;
    if (M.size() != 3 || (M[0] & 0xF0) != 0xB0)
        return;
    Out.m_nChannel = (M[0] & 0x0F) + 1;
    switch (M[1])
    {
    case 101:
        State.m_nMsb = M[2];
        break;
    case 100:
        State.m_nLsb = M[2];
        if (State.m_nMsb == 0x7F && State.m_nLsb == 0x7F)
            Out.m_eKind = EDecodedKind::NULL_RPN;
        break;
    case 6:
        if (State.m_nMsb == 0 && State.m_nLsb == 4)
            Out.m_eKind = EDecodedKind::BANK_SELECT;
        else if (State.m_nMsb == 0 && State.m_nLsb == 3)
            Out.m_eKind = EDecodedKind::PROGRAM_SELECT;
        Out.m_nValue = M[2];
        break;
    default:
        break;
    }
}

// Program change and channel pressure (Cx, Dx) take one data byte and other channel messages take
// two. F2 takes two, F1 and F3 take one, and the remaining system statuses take none.
int DataBytesOf(std::uint8_t nStatus)
{
    if (nStatus < 0xF0)
        return (nStatus & 0xF0) == 0xC0 || (nStatus & 0xF0) == 0xD0 ? 1 : 2;
    switch (nStatus)
    {
    case 0xF1:
    case 0xF3:
        return 1;
    case 0xF2:
        return 2;
    default:
        return 0;
    }
}
} // namespace

CDecodeResult DecodeMessages(const std::vector<CMidiMessage>& lstMessages)
{
    CDecodeResult Result;
    // One RPN state per channel, indexed by the low nibble of the status byte and kept across the
    // whole list.
    std::array<CRpnState, PORT_CHANNELS> aState{};
    for (std::size_t i = 0; i < lstMessages.size(); ++i)
    {
        const CMidiMessage& Message = lstMessages[i];
        CDecodedMessage Decoded;
        // Empty messages fall through both branches and are recorded as OTHER.
        if (!Message.empty() && Message.front() == SYSEX_START)
        {
            std::string strError;
            if (!DecodeSysex(Message, Decoded, strError))
            {
                // Messages are numbered from 1. Results decoded before the failing message stay in
                // m_lstMessages.
                Result.m_bOk = false;
                Result.m_strError = "Message " + std::to_string(i + 1) + ": " + strError;
                return Result;
            }
        }
        else if (!Message.empty())
        {
            DecodeChannel(Message, aState[Message.front() & 0x0F], Decoded);
        }
        Result.m_lstMessages.push_back(std::move(Decoded));
    }
    return Result;
}

bool SplitMidiStream(const std::vector<std::uint8_t>& Bytes, std::vector<CMidiMessage>& lstMessages,
                     std::string& strError)
{
    lstMessages.clear();
    std::uint8_t nRunning = 0;
    std::size_t i = 0;
    while (i < Bytes.size())
    {
        const std::uint8_t nByte = Bytes[i];
        if (nByte == SYSEX_START)
        {
            std::size_t j = i + 1;
            while (j < Bytes.size() && Bytes[j] != SYSEX_END)
            {
                // Real-time bytes may interleave; any other status breaks the message.
                if ((Bytes[j] & 0x80) && Bytes[j] < 0xF8)
                    break;
                ++j;
            }
            // Reaching the end of the stream, or any status byte below F8 (a new F0 included),
            // before F7 fails. The error reports the position of the opening F0.
            if (j >= Bytes.size() || Bytes[j] != SYSEX_END)
            {
                strError = "Byte " + std::to_string(i) +
                           ": a system-exclusive message has no F7 before the next status byte.";
                return false;
            }
            CMidiMessage Message;
            // Bytes of F8 and above are dropped from the copy, so the stored message holds F0,
            // data bytes and F7 only.
            for (std::size_t k = i; k <= j; ++k)
            {
                if (Bytes[k] < 0xF8)
                    Message.push_back(Bytes[k]);
            }
            lstMessages.push_back(std::move(Message));
            // A system-exclusive message cancels running status.
            nRunning = 0;
            i = j + 1;
            continue;
        }
        // Outside system-exclusive, each real-time byte becomes a one-byte message and leaves
        // running status unchanged.
        if (nByte >= 0xF8)
        {
            lstMessages.push_back({nByte});
            ++i;
            continue;
        }
        // With running status, a data byte reuses the last channel status. For example, 90 3C 40
        // 3E 40 splits into 90 3C 40 and 90 3E 40.
        std::uint8_t nStatus = nRunning;
        if (nByte & 0x80)
        {
            nStatus = nByte;
            ++i;
        }
        else if (nRunning == 0)
        {
            strError = "Byte " + std::to_string(i) + ": a data byte without a status byte.";
            return false;
        }
        const int nData = DataBytesOf(nStatus);
        CMidiMessage Message{nStatus};
        for (int k = 0; k < nData; ++k, ++i)
        {
            // The stream running out, or a status byte turning up before all data bytes are read,
            // fails.
            if (i >= Bytes.size() || (Bytes[i] & 0x80))
            {
                strError = "Byte " + std::to_string(i) + ": a message lacks its data bytes.";
                return false;
            }
            Message.push_back(Bytes[i]);
        }
        lstMessages.push_back(std::move(Message));
        // Only channel statuses (below F0) are kept for running status; a system common message
        // clears it.
        nRunning = nStatus < 0xF0 ? nStatus : 0;
    }
    return true;
}

CDecodeResult DecodeMidiStream(const std::vector<std::uint8_t>& Bytes)
{
    std::vector<CMidiMessage> lstMessages;
    std::string strError;
    // A split failure is reported with its byte position, and no messages are decoded.
    if (!SplitMidiStream(Bytes, lstMessages, strError))
    {
        CDecodeResult Result;
        Result.m_bOk = false;
        Result.m_strError = strError;
        return Result;
    }
    return DecodeMessages(lstMessages);
}
} // namespace quenbar::mts
