#include "CMidiPlugin.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quenbar::tool
{
namespace
{
namespace fs = std::filesystem;

// The folders where the plugin may be: beside the program (a build tree), then
// where the installation puts it relative to the program's folder.
std::vector<fs::path> PluginFolders()
{
    std::error_code Error;
    const fs::path Program = fs::read_symlink("/proc/self/exe", Error);
    if (Error)
        return {};
    const fs::path Folder = Program.parent_path();
    return {Folder, (Folder / QUENBAR_MIDI_PLUGIN_RELATIVE_DIR).lexically_normal()};
}

std::string LoaderError()
{
    const char* pszError = ::dlerror();
    return pszError != nullptr ? std::string(pszError) : std::string("unknown reason");
}
} // namespace

CMidiPlugin::~CMidiPlugin()
{
    Unload();
}

void CMidiPlugin::Unload()
{
    // The object's code lives in the plugin: it goes first.
    m_pPorts.reset();
    if (m_pHandle != nullptr)
        ::dlclose(m_pHandle);
    m_pHandle = nullptr;
}

bool CMidiPlugin::Load(const std::string& strClientName, std::string& strError)
{
    const std::vector<fs::path> vFolders = PluginFolders();
    std::string strLooked;
    for (const fs::path& Folder : vFolders)
    {
        const fs::path Path = Folder / MIDI_PLUGIN_FILE;
        std::error_code Error;
        if (fs::exists(Path, Error))
            return LoadFile(Path.string(), strClientName, strError);
        strLooked += (strLooked.empty() ? "" : " and ") + Folder.string();
    }
    strError = std::string("The MIDI plugin ") + MIDI_PLUGIN_FILE +
               " is not installed with quenbar-tool (looked in " +
               (strLooked.empty() ? std::string("no folder") : strLooked) +
               "), so no MIDI port can be used.";
    return false;
}

bool CMidiPlugin::LoadFile(const std::string& strPath, const std::string& strClientName,
                           std::string& strError)
{
    Unload();
    m_pHandle = ::dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_pHandle == nullptr)
    {
        strError = "The MIDI plugin " + strPath + " cannot be loaded: " + LoaderError();
        return false;
    }
    // POSIX hands the entry over as an object pointer; this is how a function
    // pointer is taken from it.
    void* pSymbol = ::dlsym(m_pHandle, midi::MIDI_PLUGIN_ENTRY);
    if (pSymbol == nullptr)
    {
        strError =
            "The MIDI plugin " + strPath + " is no MIDI plugin of quenbar-tool: " + LoaderError();
        Unload();
        return false;
    }
    midi::MidiPluginEntry pEntry = nullptr;
    static_assert(sizeof(pEntry) == sizeof(pSymbol));
    std::memcpy(&pEntry, &pSymbol, sizeof(pEntry));
    m_pPorts.reset(pEntry(midi::MIDI_PLUGIN_VERSION, strClientName.c_str()));
    if (m_pPorts == nullptr)
    {
        strError = "The MIDI plugin " + strPath + " belongs to another version of quenbar-tool.";
        Unload();
        return false;
    }
    return true;
}
} // namespace quenbar::tool
