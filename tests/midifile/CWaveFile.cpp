/*
 * Reads a RIFF/WAVE file whole into memory and walks its chunks from byte 12, each an 8-byte
 * header (id, little-endian size) and then its data. The "fmt " chunk sets the format, channel
 * count, rate and bit depth. The first "data" chunk after it is turned into one float per frame,
 * the sum of its channels, appended to m_vfSamples, and Load returns true there. Every other way
 * out sets m_strError and returns false.
 */
#include "CWaveFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace quenbar::midifile::test
{
namespace
{
// Builds the value from the last byte down. For the bytes 34 12 at nAt with nBytes 2, i = 1 gives
// 0x12 and i = 0 gives 0x1234. There is no bounds check, so callers must keep nAt + nBytes within
// Bytes.
std::uint32_t Little(const std::vector<char>& Bytes, std::size_t nAt, int nBytes)
{
    std::uint32_t nValue = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        nValue =
            (nValue << 8) | static_cast<std::uint8_t>(Bytes[nAt + static_cast<std::size_t>(i)]);
    return nValue;
}
} // namespace

bool CWaveFile::Load(const std::string& strPath)
{
    std::ifstream In(strPath, std::ios::binary);
    // A file that cannot be opened leaves Bytes empty, and the size test below refuses it.
    const std::vector<char> Bytes((std::istreambuf_iterator<char>(In)),
                                  std::istreambuf_iterator<char>());
    if (Bytes.size() < 12 || std::memcmp(Bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(Bytes.data() + 8, "WAVE", 4) != 0)
    {
        m_strError = strPath + ": no WAV file";
        return false;
    }
    int nFormat = 0, nChannels = 0, nBits = 0;
    for (std::size_t nAt = 12; nAt + 8 <= Bytes.size();)
    {
        const std::uint32_t nSize = Little(Bytes, nAt + 4, 4);
        const std::size_t nData = nAt + 8;
        // nAt + 8 <= size holds here, so the subtraction cannot wrap. A chunk announcing more
        // bytes than remain ends the walk.
        if (nSize > Bytes.size() - nData)
            break;
        // A size of at least 16 keeps the bit-depth read at offset 14 inside the chunk.
        if (std::memcmp(Bytes.data() + nAt, "fmt ", 4) == 0 && nSize >= 16)
        {
            nFormat = static_cast<int>(Little(Bytes, nData, 2));
            nChannels = static_cast<int>(Little(Bytes, nData + 2, 2));
            m_dRate = Little(Bytes, nData + 4, 4);
            nBits = static_cast<int>(Little(Bytes, nData + 14, 2));
        }
        else if (std::memcmp(Bytes.data() + nAt, "data", 4) == 0 && nChannels > 0)
        {
            const bool bFloat = nFormat == 3 && nBits == 32;
            if (!bFloat && !(nFormat == 1 && nBits == 16))
                break;
            // Two channels of 32 bits make 2 * 32 / 8 = 8 bytes a frame.
            const std::size_t nFrame = static_cast<std::size_t>(nChannels * nBits / 8);
            // A trailing partial frame is dropped.
            for (std::size_t nFrameAt = nData; nFrameAt + nFrame <= nData + nSize;
                 nFrameAt += nFrame)
            {
                float fSum = 0.0f;
                for (int c = 0; c < nChannels; ++c)
                {
                    const std::size_t nSample = nFrameAt + static_cast<std::size_t>(c * nBits / 8);
                    if (bFloat)
                    {
                        const std::uint32_t nBitsOf = Little(Bytes, nSample, 4);
                        float fValue = 0.0f;
                        // Copies the 32 bits into the float, reading them as the platform's float.
                        std::memcpy(&fValue, &nBitsOf, sizeof fValue);
                        fSum += fValue;
                    }
                    else
                    {
                        // The 16-bit value is read as signed: 0x8000 becomes -32768 and then -1.0.
                        fSum += static_cast<std::int16_t>(Little(Bytes, nSample, 2)) / 32768.0f;
                    }
                }
                // Channels are summed, not averaged, so two channels at 0.5 give 1.0.
                m_vfSamples.push_back(fSum);
            }
            return true;
        }
        // Odd-sized chunks carry one pad byte, so a chunk of size 3 at nAt advances 8 + 3 + 1 = 12
        // bytes.
        nAt = nData + nSize + (nSize & 1u);
    }
    // Reached when the walk ends without a usable data chunk, including a format that is neither
    // 32-bit float nor 16-bit integer.
    m_strError = strPath + ": no float or 16-bit samples found";
    return false;
}
} // namespace quenbar::midifile::test
