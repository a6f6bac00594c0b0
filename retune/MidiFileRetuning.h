#pragma once
// Rewrites a Standard MIDI File so that it plays in the list's tunings on a
// synthesizer that reads no tuning: every track merged by time into one, its
// channel messages run through the retuner in that order (so that channel
// allocation sees every note), every other event kept at its tick.

#include <cstdint>
#include <string>

#include "midifile/CMidiFile.h"
#include "retune/CRetuneSettings.h"
#include "sound/CChannelTables.h"

namespace quenbar::retune
{
class CMidiFileRetuning
{
public:
    virtual ~CMidiFileRetuning() = default;
    /// A file of format 0 with the division of the song and one track.
    midifile::CMidiFile m_File;
    /// Note-ons sent on, and those out of reach of the method (not sent).
    std::uint64_t m_nNotes = 0;
    std::uint64_t m_nOutOfReach = 0;
    /// The input channel (1..16) and key of the last note out of reach; -1 for none.
    int m_nOutOfReachChannel = -1;
    int m_nOutOfReachKey = -1;
};

/// The song retuned. Settings must be usable (SettingsError gives none).
/// At tick 0 the song's meta and system-exclusive events that come before its
/// first channel message (a reset of the synthesizer, say) come first, then
/// what the method sets up (zone, bend ranges, tuning program); at the end of
/// the song every sounding note is ended and every bend centred.
CMidiFileRetuning RetuneMidiFile(const midifile::CMidiFile& Song, const CRetuneSettings& Settings,
                                 const CChannelTables& Tables);

/// Reads the song at strSongPath, retunes it and saves it to strOutPath
/// through a temporary file, so that nothing is written when any step fails.
/// False with strError naming the file ("SONG: Byte N: ..."). Summary gets
/// the counts of the rewrite (its file left empty) and the bytes written.
bool RetuneMidiFileOnDisk(const std::string& strSongPath, const std::string& strOutPath,
                          const CRetuneSettings& Settings, const CChannelTables& Tables,
                          CMidiFileRetuning& Summary, std::size_t& nBytesWritten,
                          std::string& strError);
} // namespace quenbar::retune
