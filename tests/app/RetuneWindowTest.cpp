// The "Retune MIDI through" window between a keyboard and a synthesizer, both
// JACK MIDI clients of the test on a JACK server of the test's own: the
// window opened through the main window's context menu, ports and method
// chosen with keys, Start and Stop clicked; the bytes the synthesizer gets
// are the list's tuning (19-equal on channel 1: key 62 sounds 126.316 cents
// above key 60, so key 61 bent +26.316 cents), and they follow an edit of the
// list and its undo while the note is held. One process runs every test here
// so that they share one server.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "CEditorFixture.h"
#include "CJackMidiClient.h"
#include "CJackServerFixture.h"
#include "app/retunewindow/CRetuneMethodPanel.h"
#include "app/retunewindow/CRetuneWindow.h"
#include "scala/ScalaImport.h"

namespace quenbar::test
{
namespace
{
using CMessage = std::vector<std::uint8_t>;

constexpr int WAIT_MS = 30000;
constexpr std::uint8_t VELOCITY = 100;
// 19-equal key 62 from key 60 at 261.6256 Hz: key 61 and +0.26316 semitones.
constexpr int NINETEEN_KEY = 62;
constexpr int NINETEEN_OUT_KEY = 61;
// 8192 + round(0.26316 / 48 * 8192) and 8192 + round(0.26316 / 2 * 8192).
constexpr int BEND_19_AT_48 = 8192 + 45;
constexpr int BEND_19_AT_2 = 8192 + 1078;
// Key 62 in 12-equal played on the held key 61: one semitone up at ±48.
constexpr int BEND_12_AT_48 = 8192 + 171;
// MTS: key 61 retuned to 61 + 4312/16384 semitones, then played.
const CMessage KEY_61_AS_19_EQUAL_62 = {0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x01,    0x3D,
                                        0x3D, 0x21, 0x58, 0xF7, 0x90, 0x3D, VELOCITY};
// One step of 3/1 a key: key 64 is four tritaves above key 60, beyond key 127.
constexpr int WIDE_KEY = 64;

// Received bytes cut into messages at their status bytes.
std::vector<CMessage> Messages(const std::vector<std::uint8_t>& vBytes)
{
    std::vector<CMessage> vMessages;
    for (const std::uint8_t nByte : vBytes)
    {
        if (nByte >= 0x80 || vMessages.empty())
            vMessages.emplace_back();
        vMessages.back().push_back(nByte);
    }
    return vMessages;
}

bool IsBend(const CMessage& Message, int nChannel, int nValue)
{
    return Message.size() == 3 && Message[0] == 0xE0 + nChannel - 1 &&
           Message[1] == (nValue & 0x7F) && Message[2] == (nValue >> 7);
}

std::string Hex(const std::vector<CMessage>& vMessages)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string strText;
    for (const CMessage& Message : vMessages)
    {
        for (const std::uint8_t nByte : Message)
            strText += std::string{DIGITS[nByte >> 4], DIGITS[nByte & 15], ' '};
        strText += "| ";
    }
    return strText;
}

CScaleDataset ScaleFrom(const std::string& strPath, const std::string& strText,
                        const char* pszChannels)
{
    std::ofstream(strPath) << strText;
    CScaleDataset Dataset;
    EXPECT_EQ(ImportScalaFile(strPath, Dataset), 1) << strPath;
    EXPECT_TRUE(Dataset.SetChannelAssignment(pszChannels));
    return Dataset;
}

std::string NineteenEqualScala()
{
    std::string strText = "! 19-equal.scl\n19 equal steps to the octave\n 19\n!\n";
    for (int nStep = 1; nStep < 19; ++nStep)
        strText += " " + std::to_string(nStep * 1200.0 / 19.0) + "\n";
    return strText + " 2/1\n";
}

class RetuneWindowTest : public CEditorFixture
{
protected:
    struct CShared
    {
        CScratchFolder m_Scratch;
        CJackServer m_Server{m_Scratch.m_Path.string()};
        // The keyboard the retuner listens to, and the synthesizer it plays.
        CJackMidiClient m_Keys;
        CJackMidiClient m_Synth;
        std::string m_strError;
    };

    static void SetUpTestSuite()
    {
        s_pShared = std::make_unique<CShared>();
        CShared& Shared = *s_pShared;
        if (!Shared.m_Server.Start())
        {
            Shared.m_strError =
                "The JACK server for this test could not start: " + Shared.m_Server.Error();
            return;
        }
        if (!Shared.m_Keys.Open("quenbar-keys", Shared.m_strError))
            return;
        Shared.m_Synth.Open("quenbar-synth", Shared.m_strError);
    }
    static void TearDownTestSuite() { s_pShared.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_pShared->m_strError.empty()) << s_pShared->m_strError;
        CEditorFixture::SetUp();
        std::list<CScaleDataset> lstScales;
        lstScales.push_back(ScaleFrom(PathOf("19.scl").toStdString(), NineteenEqualScala(), "1"));
        lstScales.push_back(ScaleFrom(PathOf("wide.scl").toStdString(),
                                      "! wide.scl\nOne step of a tritave\n 1\n!\n 3/1\n", "2"));
        SetDatasets(std::move(lstScales), 0);
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    }
    void TearDown() override
    {
        // The program ends with the window open: nothing may be left sounding.
        m_pDialog.reset();
        CEditorFixture::TearDown();
    }

    static QString InPortName() { return QString::fromStdString(Keys().OutputPort() + " (JACK)"); }
    static QString OutPortName() { return QString::fromStdString(Synth().InputPort() + " (JACK)"); }
    static CJackMidiClient& Keys() { return s_pShared->m_Keys; }
    static CJackMidiClient& Synth() { return s_pShared->m_Synth; }

    // A right click on the list, then the entry chosen by its mnemonic; the
    // window once it has listed the ports.
    CRetuneWindow* OpenThroughMenu()
    {
        EXPECT_TRUE(ChooseFromContextMenu(Qt::Key_T));
        auto* pWindow = m_pDialog->findChild<CRetuneWindow*>();
        if (pWindow == nullptr)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pWindow));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pWindow->IsListing(); }, WAIT_MS))
            << "the ports were not listed";
        return pWindow;
    }

    // Chooses the entry with the arrow keys, as a user does in a closed box.
    static void Choose(QComboBox* pBox, const QString& strText)
    {
        pBox->setFocus();
        QTest::keyClick(pBox, Qt::Key_Home);
        for (int i = 0; i < pBox->count() && pBox->currentText() != strText; ++i)
            QTest::keyClick(pBox, Qt::Key_Down);
        EXPECT_EQ(pBox->currentText(), strText);
    }

    static void TypeInto(QAbstractSpinBox* pBox, const QString& strText)
    {
        pBox->setFocus();
        pBox->selectAll();
        QTest::keyClick(pBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pBox, strText);
        QTest::keyClick(pBox, Qt::Key_Tab);
    }

    // Clicks Start and waits until the retuner has connected to both clients.
    static void Start(CRetuneWindow& Window)
    {
        ASSERT_EQ(Window.m_pStartButton->text(), QStringLiteral("&Start"));
        QTest::mouseClick(Window.m_pStartButton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Window.IsStarting(); }, WAIT_MS));
        ASSERT_TRUE(Window.IsRunning()) << Window.m_pStatus->text().toStdString();
        ASSERT_EQ(Window.m_pStartButton->text(), QStringLiteral("S&top"));
        ASSERT_TRUE(Keys().WaitUntilConnected());
    }

    static void Play(std::uint8_t nStatus, int nKey, std::uint8_t nVelocity)
    {
        Keys().Send({nStatus, static_cast<std::uint8_t>(nKey), nVelocity});
        ASSERT_TRUE(Keys().WaitUntilSent());
    }

    // Waits until a message after the first nFrom fits; its index.
    template <class Fits>
    static std::optional<std::size_t> WaitForMessage(std::size_t nFrom, Fits fnFits)
    {
        std::optional<std::size_t> optFound;
        // A message that never comes is the caller's to report, as an empty result.
        (void)QTest::qWaitFor(
            [&]
            {
                const std::vector<CMessage> vMessages = Messages(Synth().Received());
                for (std::size_t i = nFrom; i < vMessages.size(); ++i)
                {
                    if (fnFits(vMessages[i]))
                    {
                        optFound = i;
                        return true;
                    }
                }
                return false;
            },
            WAIT_MS);
        return optFound;
    }
    static std::size_t ReceivedCount() { return Messages(Synth().Received()).size(); }
    static CMessage ReceivedAt(std::size_t nIndex) { return Messages(Synth().Received())[nIndex]; }

    // Waits until Client received Bytes in a row; where they begin.
    static std::optional<std::size_t> WaitForBytes(CJackMidiClient& Client, const CMessage& Bytes)
    {
        std::optional<std::size_t> optFound;
        (void)QTest::qWaitFor(
            [&]
            {
                const std::vector<std::uint8_t> vReceived = Client.Received();
                const auto It =
                    std::search(vReceived.begin(), vReceived.end(), Bytes.begin(), Bytes.end());
                if (It != vReceived.end())
                    optFound = static_cast<std::size_t>(It - vReceived.begin());
                return optFound.has_value();
            },
            WAIT_MS);
        return optFound;
    }

    static inline std::unique_ptr<CShared> s_pShared;
};

TEST_F(RetuneWindowTest, MpeNoteFollowsTheListAndItsUndoAndStopEndsIt)
{
    CRetuneWindow* pWindow = OpenThroughMenu();
    ASSERT_NE(pWindow, nullptr);
    Choose(pWindow->m_pInBox, InPortName());
    Choose(pWindow->m_pOutBox, OutPortName());
    CRetuneMethodPanel& Method = *pWindow->m_pMethod;
    EXPECT_EQ(Method.m_pMethodBox->currentIndex(), 0) << "MPE is the first choice";
    EXPECT_TRUE(Method.ResolutionText().contains(QStringLiteral("0.59 cents at ±48")))
        << Method.ResolutionText().toStdString();

    const std::size_t nBefore = ReceivedCount();
    Start(*pWindow);
    // The MPE zone of 15 members first: registered parameter 6 on channel 1.
    ASSERT_TRUE(WaitForMessage(nBefore,
                               [](const CMessage& M) {
                                   return M == CMessage{0xB0, 0x06, 15};
                               }));
    EXPECT_EQ(ReceivedAt(nBefore), (CMessage{0xB0, 0x65, 0x00}));
    EXPECT_EQ(ReceivedAt(nBefore + 1), (CMessage{0xB0, 0x64, 0x06}));
    // Then ±48 semitones on the members (the last of them, channel 16).
    ASSERT_TRUE(WaitForMessage(nBefore,
                               [](const CMessage& M) {
                                   return M == CMessage{0xBF, 0x06, 48};
                               }));

    const std::size_t nAtNote = ReceivedCount();
    Play(0x90, NINETEEN_KEY, VELOCITY);
    const std::optional<std::size_t> optOn = WaitForMessage(
        nAtNote, [](const CMessage& M)
        { return M.size() == 3 && (M[0] & 0xF0) == 0x90 && M[1] == NINETEEN_OUT_KEY; });
    ASSERT_TRUE(optOn) << Hex(Messages(Synth().Received()));
    const CMessage NoteOn = ReceivedAt(*optOn);
    const int nMember = (NoteOn[0] & 0x0F) + 1;
    EXPECT_GE(nMember, 2);
    EXPECT_EQ(NoteOn[2], VELOCITY);
    // Its bend goes before it, on its channel.
    ASSERT_GT(*optOn, nAtNote);
    EXPECT_TRUE(IsBend(ReceivedAt(*optOn - 1), nMember, BEND_19_AT_48))
        << Hex({ReceivedAt(*optOn - 1)});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pWindow->m_pStatus->text().contains(QStringLiteral("1 note through")); },
        WAIT_MS))
        << pWindow->m_pStatus->text().toStdString();
    EXPECT_TRUE(pWindow->m_pStatus->text().contains(
        QStringLiteral("channel 1 key 62 as channel %1 key 61").arg(nMember)))
        << pWindow->m_pStatus->text().toStdString();

    // The 19-equal scale removed, channel 1 plays 12-equal: the held key 61
    // is bent a whole semitone up to sound key 62.
    m_pDialog->activateWindow();
    List()->SetCurSel(0);
    const std::size_t nAtEdit = ReceivedCount();
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Scales().size(), 1u);
    const auto FitsBend = [&](int nValue)
    { return [nMember, nValue](const CMessage& M) { return IsBend(M, nMember, nValue); }; };
    EXPECT_TRUE(WaitForMessage(nAtEdit, FitsBend(BEND_12_AT_48)))
        << Hex(Messages(Synth().Received()));
    // Undo gives the scale back, and the held note its bend.
    const std::size_t nAtUndo = ReceivedCount();
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Scales().size(), 2u);
    EXPECT_TRUE(WaitForMessage(nAtUndo, FitsBend(BEND_19_AT_48)))
        << Hex(Messages(Synth().Received()));

    // Stop with the key still down: its note-off and every bend centred.
    const std::size_t nAtStop = ReceivedCount();
    QTest::mouseClick(pWindow->m_pStartButton, Qt::LeftButton);
    EXPECT_FALSE(pWindow->IsRunning());
    EXPECT_EQ(pWindow->m_pStartButton->text(), QStringLiteral("&Start"));
    EXPECT_TRUE(pWindow->m_pStatus->text().contains(QStringLiteral("every note ended")));
    EXPECT_TRUE(WaitForMessage(
        nAtStop, [&](const CMessage& M)
        { return M.size() == 3 && M[0] == 0x80 + nMember - 1 && M[1] == NINETEEN_OUT_KEY; }))
        << Hex(Messages(Synth().Received()));
    for (int nChannel = 1; nChannel <= 16; ++nChannel)
        EXPECT_TRUE(
            WaitForMessage(nAtStop, [&](const CMessage& M) { return IsBend(M, nChannel, 8192); }))
            << "channel " << nChannel;
    // Nothing goes through any more.
    Play(0x80, NINETEEN_KEY, 0);
    const std::size_t nAfterStop = ReceivedCount();
    Play(0x90, NINETEEN_KEY, VELOCITY);
    QTest::qWait(100);
    EXPECT_EQ(ReceivedCount(), nAfterStop);
    Play(0x80, NINETEEN_KEY, 0);

    // Started again and the program ended with a key down: its note-off.
    Start(*pWindow);
    const std::size_t nAtEnd = ReceivedCount();
    Play(0x90, NINETEEN_KEY, VELOCITY);
    const std::optional<std::size_t> optHeld = WaitForMessage(
        nAtEnd, [](const CMessage& M)
        { return M.size() == 3 && (M[0] & 0xF0) == 0x90 && M[1] == NINETEEN_OUT_KEY; });
    ASSERT_TRUE(optHeld);
    const std::uint8_t nHeldChannel = ReceivedAt(*optHeld)[0] & 0x0F;
    m_pDialog.reset();
    EXPECT_TRUE(WaitForMessage(
        *optHeld, [&](const CMessage& M)
        { return M.size() == 3 && M[0] == (0x80 | nHeldChannel) && M[1] == NINETEEN_OUT_KEY; }))
        << Hex(Messages(Synth().Received()));
    Play(0x80, NINETEEN_KEY, 0);
}

TEST_F(RetuneWindowTest, FixedRangeBendsOnChosenChannelsAndTheChoicesAreKept)
{
    CRetuneWindow* pWindow = OpenThroughMenu();
    ASSERT_NE(pWindow, nullptr);
    Choose(pWindow->m_pInBox, InPortName());
    Choose(pWindow->m_pOutBox, OutPortName());
    CRetuneMethodPanel& Method = *pWindow->m_pMethod;
    Choose(Method.m_pMethodBox, Method.m_pMethodBox->itemText(1));
    TypeInto(Method.m_pFirstChannel, QStringLiteral("3"));
    TypeInto(Method.m_pLastChannel, QStringLiteral("4"));
    TypeInto(Method.m_pBendRange, QStringLiteral("2"));
    Method.m_pFixedRange->setFocus();
    QTest::keyClick(Method.m_pFixedRange, Qt::Key_Space);
    ASSERT_TRUE(Method.m_pFixedRange->isChecked());
    EXPECT_TRUE(Method.ResolutionText().contains(QStringLiteral("0.024 cents at ±2")))
        << Method.ResolutionText().toStdString();

    const std::size_t nBefore = ReceivedCount();
    Start(*pWindow);
    Play(0x90, NINETEEN_KEY, VELOCITY);
    const std::optional<std::size_t> optOn = WaitForMessage(
        nBefore, [](const CMessage& M)
        { return M.size() == 3 && (M[0] & 0xF0) == 0x90 && M[1] == NINETEEN_OUT_KEY; });
    ASSERT_TRUE(optOn) << Hex(Messages(Synth().Received()));
    // The first of channels 3 and 4, bent at ±2; a fixed range sends no
    // registered parameter, so the bend is the first message.
    EXPECT_EQ(ReceivedAt(*optOn)[0], 0x92);
    EXPECT_EQ(*optOn, nBefore + 1) << Hex(Messages(Synth().Received()));
    EXPECT_TRUE(IsBend(ReceivedAt(*optOn - 1), 3, BEND_19_AT_2)) << Hex({ReceivedAt(*optOn - 1)});

    // Four tritaves above key 60 is no MIDI key: reported, not played.
    Play(0x91, WIDE_KEY, VELOCITY);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pWindow->m_pStatus->text().contains(QStringLiteral("Out of reach")); },
        WAIT_MS))
        << pWindow->m_pStatus->text().toStdString();
    EXPECT_TRUE(pWindow->m_pStatus->text().contains(QStringLiteral("channel 2 key 64")))
        << pWindow->m_pStatus->text().toStdString();
    EXPECT_EQ(ReceivedCount(), *optOn + 1) << Hex(Messages(Synth().Received()));

    // Close with the key down: its note-off, and channels 3 and 4 centred.
    const std::size_t nAtClose = ReceivedCount();
    QTest::mouseClick(pWindow->m_pCloseButton, Qt::LeftButton);
    EXPECT_FALSE(pWindow->isVisible());
    EXPECT_FALSE(pWindow->IsRunning());
    EXPECT_TRUE(WaitForMessage(nAtClose,
                               [](const CMessage& M)
                               {
                                   return M == CMessage{0x82, NINETEEN_OUT_KEY, 64} ||
                                          (M.size() == 3 && M[0] == 0x82 &&
                                           M[1] == NINETEEN_OUT_KEY);
                               }));
    EXPECT_TRUE(WaitForMessage(nAtClose, [](const CMessage& M) { return IsBend(M, 3, 8192); }));
    EXPECT_TRUE(WaitForMessage(nAtClose, [](const CMessage& M) { return IsBend(M, 4, 8192); }));
    Play(0x80, NINETEEN_KEY, 0);
    Play(0x81, WIDE_KEY, 0);

    // A window of the next start shows the same choices.
    delete pWindow;
    CRetuneWindow* pNext = OpenThroughMenu();
    ASSERT_NE(pNext, nullptr);
    const CRetuneMethodPanel& Kept = *pNext->m_pMethod;
    EXPECT_EQ(Kept.m_pMethodBox->currentIndex(), 1);
    EXPECT_EQ(Kept.m_pFirstChannel->value(), 3);
    EXPECT_EQ(Kept.m_pLastChannel->value(), 4);
    EXPECT_DOUBLE_EQ(Kept.m_pBendRange->value(), 2.0);
    EXPECT_TRUE(Kept.m_pFixedRange->isChecked());
    EXPECT_EQ(pNext->m_pInBox->currentText(), InPortName());
    EXPECT_EQ(pNext->m_pOutBox->currentText(), OutPortName());
    // The defaults that were not touched stay.
    EXPECT_EQ(Kept.m_pMembers->value(), 15);
    EXPECT_DOUBLE_EQ(Kept.m_pMemberRange->value(), 48.0);
}

TEST_F(RetuneWindowTest, MtsRetunesEachKeyBeforeItSoundsAndStopsWhenThePortGoesAway)
{
    CJackMidiClient Gone;
    std::string strError;
    ASSERT_TRUE(Gone.Open("quenbar-gone", strError)) << strError;
    CRetuneWindow* pWindow = OpenThroughMenu();
    ASSERT_NE(pWindow, nullptr);
    Choose(pWindow->m_pInBox, InPortName());
    Choose(pWindow->m_pOutBox, QString::fromStdString(Gone.InputPort() + " (JACK)"));
    CRetuneMethodPanel& Method = *pWindow->m_pMethod;
    Choose(Method.m_pMethodBox, Method.m_pMethodBox->itemText(2));
    EXPECT_TRUE(Method.ResolutionText().contains(QStringLiteral("0.0061 cents")))
        << Method.ResolutionText().toStdString();
    Start(*pWindow);
    // Tuning program 0 selected on every channel first.
    ASSERT_TRUE(WaitForBytes(Gone, {0xBF, 0x64, 0x03, 0xBF, 0x06, 0x00}));
    Play(0x90, NINETEEN_KEY, VELOCITY);
    EXPECT_TRUE(WaitForBytes(Gone, KEY_61_AS_19_EQUAL_62)) << Hex(Messages(Gone.Received()));
    Play(0x80, NINETEEN_KEY, 0);

    // The synthesizer goes away: the window stops by itself and says so.
    Gone.Close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pWindow->IsRunning(); }, WAIT_MS));
    EXPECT_TRUE(pWindow->m_pStatus->text().contains(QStringLiteral("went away")))
        << pWindow->m_pStatus->text().toStdString();
    EXPECT_EQ(pWindow->m_pStartButton->text(), QStringLiteral("&Start"));
    EXPECT_TRUE(pWindow->m_pInBox->isEnabled());
}
} // namespace
} // namespace quenbar::test
