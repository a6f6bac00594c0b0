/*
 * Retunes a whole MIDI file by merging its tracks and feeding the merged events to one
 * CRetuneEngine in time order. CTrackSink appends whatever the engine writes to the single output
 * track, stamped with the tick the caller last stored in it. Channel messages go through the
 * engine, and every other event is copied unchanged at its tick, with the engine's Start and Stop
 * around the song. RetuneMidiFileOnDisk adds loading, parsing, writing and saving, and prefixes
 * each error with the path it concerns.
 */
#include "retune/MidiFileRetuning.h"

#include <memory>
#include <span>

#include "midifile/MidiFileReader.h"
#include "midifile/MidiFileWriter.h"
#include "mts/MidiFiles.h"
#include "retune/CRetuneEngine.h"
#include "retune/IMidiSink.h"

namespace quenbar::retune
{
namespace
{
// Appends what the retuner writes to a track, at the tick of the event that
// caused it.
class CTrackSink : public IMidiSink
{
public:
    explicit CTrackSink(midifile::CMidiTrack& Track) : m_Track(Track) {}

    void Write(const std::uint8_t* pBytes, std::size_t nSize) override
    {
        const std::span<const std::uint8_t> Bytes(pBytes, nSize);
        if (nSize == 0)
            return;
        // A system-exclusive message is stored without its leading 0xF0 byte.
        if (pBytes[0] == 0xF0)
            m_Track.Add(midifile::EMidiEventKind::Sysex, m_nTick, Bytes.subspan(1));
        else if (pBytes[0] >= 0x80 && pBytes[0] < 0xF0)
            m_Track.Add(midifile::EMidiEventKind::Channel, m_nTick, Bytes);
        // System common and real-time messages have no place in a file track.
    }

    // Set by the caller before each call into the engine; every message from that call gets this
    // tick.
    std::uint64_t m_nTick = 0;

private:
    midifile::CMidiTrack& m_Track;
};
} // namespace

CMidiFileRetuning RetuneMidiFile(const midifile::CMidiFile& Song, const CRetuneSettings& Settings,
                                 const CChannelTables& Tables)
{
    const midifile::CMidiTrack Merged = midifile::MergedTrack(Song);

    CMidiFileRetuning Result;
    Result.m_File.m_nFormat = 0;
    Result.m_File.m_nDivision = Song.m_nDivision;
    Result.m_File.m_lstTracks.resize(1);
    midifile::CMidiTrack& Out = Result.m_File.m_lstTracks.front();
    // The extra room covers the setup and end messages the engine adds; it is only a starting
    // capacity.
    Out.m_lstEvents.reserve(Merged.m_lstEvents.size() + 64);
    Out.m_vnBytes.reserve(Merged.m_vnBytes.size() + 256);

    // The engine holds fixed arrays of voices: on the heap, not the stack.
    const auto pEngine = std::make_unique<CRetuneEngine>(Settings);
    pEngine->PublishTables(Tables);
    CTrackSink Sink(Out);
    bool bStarted = false;
    const auto StartAtZero = [&]()
    {
        const std::uint64_t nTick = Sink.m_nTick;
        Sink.m_nTick = 0;
        pEngine->Start(Sink);
        Sink.m_nTick = nTick;
        bStarted = true;
    };
    for (const midifile::CMidiEvent& Event : Merged.m_lstEvents)
    {
        const bool bChannel = Event.m_eKind == midifile::EMidiEventKind::Channel;
        // The setup is written just before the first channel message or the first event past tick
        // 0. So tempo at 0, sysex at 0, note-on at 0 comes out as tempo, sysex, setup, note-on.
        if (!bStarted && (bChannel || Event.m_nTick > 0))
            StartAtZero();
        Sink.m_nTick = Event.m_nTick;
        const std::span<const std::uint8_t> Bytes = Merged.Bytes(Event);
        if (bChannel)
            pEngine->Process(Bytes.data(), Bytes.size(), Sink);
        else
            Out.Add(Event.m_eKind, Event.m_nTick, Bytes, Event.m_nMetaType);
    }
    // A song with no channel message and no event after tick 0 still gets the setup.
    if (!bStarted)
        StartAtZero();
    // The note-offs and centred bends from Stop land at the song's end tick.
    Sink.m_nTick = Merged.EndTick();
    pEngine->Stop(Sink);
    Out.m_nEndTick = Merged.EndTick();

    const CRetuneReadout Readout = pEngine->Readout();
    Result.m_nNotes = Readout.m_nNotesPassed;
    Result.m_nOutOfReach = Readout.m_nOutOfReach;
    Result.m_nOutOfReachChannel = Readout.m_nOutOfReachChannel;
    Result.m_nOutOfReachKey = Readout.m_nOutOfReachKey;
    return Result;
}

bool RetuneMidiFileOnDisk(const std::string& strSongPath, const std::string& strOutPath,
                          const CRetuneSettings& Settings, const CChannelTables& Tables,
                          CMidiFileRetuning& Summary, std::size_t& nBytesWritten,
                          std::string& strError)
{
    mts::CByteBuffer SongBytes;
    if (!mts::LoadBytesFromFile(strSongPath, SongBytes, strError))
    {
        strError = strSongPath + ": " + strError;
        return false;
    }
    const midifile::CMidiFileRead Song = midifile::ReadMidiFile(SongBytes);
    if (!Song.m_bOk)
    {
        strError = strSongPath + ": " + Song.m_strError;
        return false;
    }
    Summary = RetuneMidiFile(Song.m_File, Settings, Tables);
    mts::CByteBuffer OutBytes;
    // A failure in either writing or saving is reported against the output path.
    if (!midifile::WriteMidiFile(Summary.m_File, OutBytes, strError) ||
        !mts::SaveBytesToFile(strOutPath, OutBytes, strError))
    {
        strError = strOutPath + ": " + strError;
        return false;
    }
    // Once the file is saved, Summary keeps only the counts.
    Summary.m_File = midifile::CMidiFile();
    nBytesWritten = OutBytes.size();
    return true;
}
} // namespace quenbar::retune
