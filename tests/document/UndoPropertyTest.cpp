// Random sequences of commands with undo and redo among them, as a user makes
// them: undoing everything saves the very bytes of the start, redoing
// everything the bytes of the end, and after every step the document counts as
// changed exactly when it would save other bytes than at its last save.

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/CAddScalesCommand.h"
#include "document/CEditScaleCommand.h"
#include "document/CMoveScaleCommand.h"
#include "document/CRemoveScaleCommand.h"
#include "document/CReplaceListCommand.h"
#include "document/CReplaceScaleCommand.h"
#include "document/CScaleDocument.h"

namespace quenbar
{
namespace
{
// Writes the document as a save would. A failed write is recorded as a test failure but still
// returns what was written, so the run goes on.
std::string SavedBytes(CScaleDocument& Document)
{
    std::ostringstream Stream;
    std::string strError;
    EXPECT_TRUE(Document.WriteToStream(Stream, strError)) << strError;
    return Stream.str();
}

// Every dataset made here differs from every other: names are numbered, so
// equal bytes can only come from the same scales in the same places.
class CScaleMaker
{
public:
    CScaleDataset Make()
    {
        CScaleDataset Dataset;
        // Each call takes the next serial. Every key is 12-equal shifted up by the serial in
        // cents, since 0.01 semitone is one cent. Serial 3, for example, raises every key 3 cents
        // and assigns channel 3 % 16 + 1 = 4.
        const int nSerial = ++m_nSerial;
        Dataset.m_strName = "Scale " + std::to_string(nSerial);
        Dataset.m_strAuthor = nSerial % 2 == 0 ? "Even" : "";
        Dataset.m_vdFreq.assign(128, 0.0);
        for (int nKey = 0; nKey < 128; ++nKey)
            Dataset.m_vdFreq[static_cast<std::size_t>(nKey)] =
                8.175798915643707 * std::pow(2.0, (nKey + nSerial * 0.01) / 12.0);
        if (nSerial % 3 == 0)
            Dataset.SetChannelAssignment(std::to_string(nSerial % 16 + 1));
        return Dataset;
    }
    // Shares the counter with Make, so no two new names are ever equal.
    std::string NewName() { return "Renamed " + std::to_string(++m_nSerial); }

private:
    int m_nSerial = 0;
};

// The undo stack as the editor keeps it: pushing after an undo drops what
// could have been redone.
class CHistory
{
public:
    explicit CHistory(CScaleDocument& Document) : m_Document(Document) {}

    void Push(std::unique_ptr<CDocumentCommand> pCommand)
    {
        // Drops every undone command before the new one is applied. With 5 commands and 2 undone,
        // m_nDone is 3, so 3 are kept and the new one becomes the 4th, making m_nDone 4.
        m_vCommands.resize(m_nDone);
        m_Document.Apply(*pCommand);
        m_vCommands.push_back(std::move(pCommand));
        ++m_nDone;
    }
    bool Undo()
    {
        if (m_nDone == 0)
            return false;
        m_Document.Revert(*m_vCommands[--m_nDone]);
        return true;
    }
    bool Redo()
    {
        if (m_nDone == m_vCommands.size())
            return false;
        m_Document.Apply(*m_vCommands[m_nDone++]);
        return true;
    }

private:
    CScaleDocument& m_Document;
    std::vector<std::unique_ptr<CDocumentCommand>> m_vCommands;
    // The number of commands currently applied, which is also the index of the first one Redo
    // would apply.
    std::size_t m_nDone = 0;
};

using FnStep = std::function<void(CScaleDocument&, CHistory&, CScaleMaker&, std::mt19937&)>;

int Pick(std::mt19937& Random, int nCount)
{
    // nCount must be at least 1, and the result lies in 0 to nCount - 1.
    return std::uniform_int_distribution<int>(0, nCount - 1)(Random);
}

// The kinds of step, each with its weight in the mix.
const std::vector<std::pair<int, FnStep>>& StepKinds()
{
    static const std::vector<std::pair<int, FnStep>> vKinds = {
        {4,
         [](CScaleDocument& D, CHistory& H, CScaleMaker& M, std::mt19937& R)
         {
             std::list<CScaleDataset> lstNew;
             // Pick(R, 3) gives 0 to 2 and the loop runs while n >= 0, so 1 to 3 scales are added.
             // They go at any position from 0 up to the count, which includes appending.
             for (int n = Pick(R, 3); n >= 0; --n)
                 lstNew.push_back(M.Make());
             H.Push(std::make_unique<CAddScalesCommand>(Pick(R, D.GetCount() + 1),
                                                        std::move(lstNew), "Add"));
         }},
        {3,
         [](CScaleDocument& D, CHistory& H, CScaleMaker&, std::mt19937& R)
         {
             if (D.GetCount() > 0)
                 H.Push(std::make_unique<CRemoveScaleCommand>(D, Pick(R, D.GetCount())));
         }},
        {6,
         [](CScaleDocument& D, CHistory& H, CScaleMaker&, std::mt19937& R)
         {
             if (D.GetCount() < 2)
                 return;
             const int nFrom = Pick(R, D.GetCount());
             // Swaps with a neighbour. The first scale goes to 1, the last to count - 2, and any
             // other one step up or down at random. With 5 scales and nFrom 4, nTo is 3.
             const int nTo = nFrom == 0                  ? 1
                             : nFrom == D.GetCount() - 1 ? nFrom - 1
                                                         : nFrom + (Pick(R, 2) == 0 ? -1 : 1);
             H.Push(std::make_unique<CMoveScaleCommand>(D, nFrom, nTo));
         }},
        {3,
         [](CScaleDocument& D, CHistory& H, CScaleMaker& M, std::mt19937& R)
         {
             if (D.GetCount() == 0)
                 return;
             // A scratch dataset parses a range like "5-16" only to get its channel range list for
             // the edit.
             CScaleDataset Channels;
             Channels.SetChannelAssignment(std::to_string(Pick(R, 16) + 1) + "-16");
             H.Push(std::make_unique<CEditScaleCommand>(D, Pick(R, D.GetCount()), M.NewName(),
                                                        Channels.m_lstChannelRanges));
         }},
        {3,
         [](CScaleDocument& D, CHistory& H, CScaleMaker& M, std::mt19937& R)
         {
             if (D.GetCount() > 0)
                 H.Push(std::make_unique<CReplaceScaleCommand>(Pick(R, D.GetCount()), M.Make(),
                                                               "Replace"));
         }},
        {1,
         [](CScaleDocument&, CHistory& H, CScaleMaker& M, std::mt19937& R)
         {
             std::list<CScaleDataset> lstNew;
             // The loop runs while n > 0, so 0 to 3 scales replace the list, and the document can
             // end up empty.
             for (int n = Pick(R, 4); n > 0; --n)
                 lstNew.push_back(M.Make());
             H.Push(std::make_unique<CReplaceListCommand>(std::move(lstNew), "Open"));
         }},
        {5, [](CScaleDocument&, CHistory& H, CScaleMaker&, std::mt19937&) { H.Undo(); }},
        {3, [](CScaleDocument&, CHistory& H, CScaleMaker&, std::mt19937&) { H.Redo(); }},
    };
    return vKinds;
}

class UndoPropertyTest : public ::testing::TestWithParam<unsigned>
{
};

TEST_P(UndoPropertyTest, UndoAllRedoAllAndTheChangedStateAfterEveryStep)
{
    std::mt19937 Random(GetParam());
    CScaleMaker Maker;
    CScaleDocument Document;
    CHistory History(Document);

    std::list<CScaleDataset> lstStart;
    for (int n = 0; n < 6; ++n)
        lstStart.push_back(Maker.Make());
    // The starting scales are applied outside History, so undoing everything stops at them.
    // MarkSaved makes them the saved state.
    CAddScalesCommand Open(0, std::move(lstStart), "Open");
    Document.Apply(Open);
    Document.MarkSaved();
    const std::string strStart = SavedBytes(Document);
    std::string strSaved = strStart;

    // The weights sum to 28.
    int nTotalWeight = 0;
    for (const auto& [nWeight, fnStep] : StepKinds())
        nTotalWeight += nWeight;
    for (int nStep = 0; nStep < 2000; ++nStep)
    {
        // Weighted choice: each kind's weight is subtracted from the roll until the roll falls
        // inside one. For a roll of 9: 9 - 4 = 5, then 5 - 3 = 2, and 2 < 6 picks the move.
        int nRoll = Pick(Random, nTotalWeight);
        for (const auto& [nWeight, fnStep] : StepKinds())
        {
            if (nRoll < nWeight)
            {
                fnStep(Document, History, Maker, Random);
                break;
            }
            nRoll -= nWeight;
        }
        const std::string strNow = SavedBytes(Document);
        // IsChanged must match whether the bytes differ from those of the last save.
        if (Document.IsChanged())
            ASSERT_NE(strNow, strSaved) << "changed, but saves as saved, at step " << nStep;
        else
            ASSERT_EQ(strNow, strSaved) << "unchanged, but saves otherwise, at step " << nStep;
        // Now and then the user saves.
        if (Pick(Random, 40) == 0)
        {
            Document.MarkSaved();
            strSaved = strNow;
        }
    }

    // No push follows the undos, so the redo list stays whole and redoing everything must give
    // these bytes again.
    const std::string strEnd = SavedBytes(Document);
    while (History.Undo())
    {
    }
    EXPECT_EQ(SavedBytes(Document), strStart);
    while (History.Redo())
    {
    }
    EXPECT_EQ(SavedBytes(Document), strEnd);
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, UndoPropertyTest, ::testing::Values(1u, 2u, 3u, 42u, 2026u));
} // namespace
} // namespace quenbar
