#pragma once
// A main window with scripted boxes, a private folder for files, and helpers
// to look at the list and the collection.

#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>

#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "CScriptedPrompts.h"
#include "app/common/CNoSettingsScope.h"
#include "app/listwindow/CMainDialog.h"
#include "app/listwindow/CScaleListBox.h"
#include "tests/support/ScaleFileTexts.h"

namespace quenbar::test
{
/// The bytes of a file; empty when it cannot be read.
std::string ReadFileBytes(const QString& strPath);
/// Exactly the rows nFirst to nLast of the table are selected.
::testing::AssertionResult SelectsRows(const QTableView& Table, int nFirst, int nLast);

class CEditorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Replaces the collection by scales with these names (no channels),
    /// rebuilds the list and selects nSelected (-1: nothing).
    void SetScales(std::initializer_list<const char*> lstNames, int nSelected = 0);
    /// Replaces the list by these datasets as a starting point: outside the
    /// undo stack, and taken as saved. Rebuilds the list and selects nSelected.
    void SetDatasets(std::list<CScaleDataset> lstDatasets, int nSelected = 0);
    /// Changes scale nIndex in place as a starting point, outside the undo
    /// stack and keeping whether the list counts as changed; rebuilds the list.
    void AlterScale(int nIndex, const std::function<void(CScaleDataset&)>& fnAlter);
    /// The document's scales.
    const std::list<CScaleDataset>& Scales() const;
    const CScaleDataset& Scale(int nIndex) const;
    /// Writes a file into the private folder and returns its full path.
    QString WriteFile(const QString& strName, const std::string& strBytes);
    QString PathOf(const QString& strName) const;

    /// The lines of the list as shown.
    QStringList Lines() const;
    /// The names of the collection's datasets, in order (bytes as UTF-8/ASCII).
    QStringList Names() const;
    int Selected() const { return m_pDialog->m_list->GetCurSel(); }
    CScaleListBox* List() const { return m_pDialog->m_list; }
    /// Sends a key to the list as a user presses it.
    void PressKey(Qt::Key eKey, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
    /// Right-clicks the list and, once the context menu is open, types the
    /// entry's letter in it. False when no menu opened.
    bool ChooseFromContextMenu(Qt::Key eLetter);
    /// The list box keeps its lines in step with the collection.
    ::testing::AssertionResult ListMatchesCollection() const;

    // Choices the editor keeps (the kind of MIDI message) start afresh.
    CNoSettingsScope m_NoSettings;
    CScriptedPrompts m_Prompts;
    std::unique_ptr<CMainDialog> m_pDialog;
    QTemporaryDir m_Dir;
};
} // namespace quenbar::test
