/*
 * Builds the editor's four file boxes, each created on its first call and kept in a function-local
 * static, so every caller shares one object by reference. The two list-file boxes come from one
 * helper and differ only in being a save box, which adds "msf" to a bare name.
 */
#include "app/common/FileBoxes.h"

namespace quenbar
{
const CFileBox& AddScaleFileBox()
{
    // An open box has no default extension; the combined filter comes first, so it is preselected
    // and shows every kind the editor reads.
    static const CFileBox Box{
        false,
        QString(),
        {QStringLiteral("Supported tuning files (*.tun;*.tun.*;*.scl)"),
         QStringLiteral("Orvelia tuning files (*.tun)"),
         QStringLiteral("Orvelia embedded tuning files (*.tun.*)"),
         QStringLiteral("Scala scale files (*.scl)"), QStringLiteral("All files (*.*)")},
        {QStringLiteral("*.tun;*.tun.*;*.scl"), QStringLiteral("*.tun"), QStringLiteral("*.tun.*"),
         QStringLiteral("*.scl"), QStringLiteral("*.*")}};
    return Box;
}

const CFileBox& ExportScaleFileBox()
{
    // A save box, so a name typed as "Just" is saved as "Just.tun", matching the first filter,
    // which is preselected.
    static const CFileBox Box{
        true,
        QStringLiteral("tun"),
        {QStringLiteral("Orvelia tuning files (*.tun)"),
         QStringLiteral("Scala scale and mapping (*.scl)"),
         QStringLiteral("Ableton Live scales (*.ascl)"),
         QStringLiteral("Tables of the 128 keys (*.txt)"), QStringLiteral("All files (*.*)")},
        {QStringLiteral("*.tun"), QStringLiteral("*.scl"), QStringLiteral("*.ascl"),
         QStringLiteral("*.txt"), QStringLiteral("*.*")}};
    return Box;
}

namespace
{
// bSave picks both the box kind and the extension; the open box gets an empty one.
CFileBox MakeMsfBox(bool bSave)
{
    return CFileBox{
        bSave,
        bSave ? QStringLiteral("msf") : QString(),
        {QStringLiteral("Orvelia multiple scale files (*.msf)"), QStringLiteral("All files (*.*)")},
        {QStringLiteral("*.msf"), QStringLiteral("*.*")}};
}
} // namespace

const CFileBox& OpenMsfFileBox()
{
    static const CFileBox Box = MakeMsfBox(false);
    return Box;
}

const CFileBox& SaveMsfFileBox()
{
    static const CFileBox Box = MakeMsfBox(true);
    return Box;
}
} // namespace quenbar
