#pragma once
// One tuning dataset: the descriptive texts of a tuning file, its format
// identification, the 128 note frequencies with the equal-temperament grid and
// the formulas they came from, the keyboard map and the MIDI channel assignment.
// A plain value type; what fails on it reports through m_Error. Reading and
// writing it as tuning-file text belong to the tuning file layer, in
// tunfile/DatasetFile.h.
//
// Where the members live:
//   scale/CScaleDataset.cpp      name tables, construction, Reset, SwapDatasets,
//                                equal temperament, keyboard mapping
//   scale/ChannelAssignment.cpp  GetChannelAssignmentText, SetChannelAssignment
//   scale/CTuningFormula.cpp     AddFormula
// The descriptive fields are listed once, in scale/CDescriptiveField.h.

#include <list>
#include <string>
#include <vector>

#include "scale/CChannelRange.h"
#include "scale/CErrorInfo.h"
#include "scale/CFormulaList.h"
#include "scale/CTuningFormula.h"

namespace quenbar
{
class CScaleDataset
{
public:
    CScaleDataset();
    virtual ~CScaleDataset() = default;
    CScaleDataset(const CScaleDataset&) = default;
    CScaleDataset& operator=(const CScaleDataset&) = default;

    /// Section names of the format indexed by section number (11 entries, 0 empty).
    static const std::vector<std::string>& SectionNames();
    /// Key names of the format indexed by key number (27 entries, 0 empty).
    static const std::vector<std::string>& KeyNames();

    /// Exchanges the whole contents of two datasets, error texts included.
    static void SwapDatasets(CScaleDataset& a, CScaleDataset& b);

    /// Every member back to its default, except m_nLine.
    void Reset();

    // Tuning arithmetic and keyboard mapping.

    /// Fills all 128 frequencies with 12-tone equal temperament that puts
    /// nBaseNote at dBaseFreq, and forgets the formulas applied so far.
    void InitEqualTemperament(int nBaseNote, double dBaseFreq);
    /// Identity keyboard map, no loop.
    void ResetKeyboardMapping();
    /// The scale note (0..127) that keyboard note nKey (0..127) plays.
    int MapKeyboardNote(int nKey) const;

    // MIDI channel assignment.

    /// "1-4,9,12-16"; "" when the dataset serves all channels.
    std::string GetChannelAssignmentText() const;
    /// Replaces the channel ranges from their text; false with a message in m_Error
    /// when a piece is no valid range (the list then holds the pieces before it).
    bool SetChannelAssignment(std::string strText);

    // Functional tuning.

    /// Applies the formula to m_vdFreq and appends it to m_lstFormulas.
    void AddFormula(const CTuningFormula& Formula);

    bool operator==(const CScaleDataset&) const = default;

    CErrorInfo m_Error;
    int m_nLine = -1;
    std::string m_strName;
    std::string m_strID;
    std::string m_strFilename;
    std::string m_strAuthor;
    std::string m_strLocation;
    std::string m_strContact;
    std::string m_strEditor;
    std::string m_strEditorSpecs;
    std::string m_strDescription;
    std::list<std::string> m_lstKeyword;
    std::string m_strHistory;
    std::string m_strGeography;
    std::string m_strInstrument;
    std::list<std::string> m_lstComposition;
    std::string m_strComments;
    /// The lines of [Editor Specifics], the section kept for editing programs,
    /// each as it stood in the file without its line end, in file order; the
    /// lines of several such sections of a dataset follow one another.
    std::list<std::string> m_lstEditorSpecifics;
    std::string m_strFormat;
    int m_nFormatVersion = 0;
    std::string m_strFormatSpecs;
    std::list<CChannelRange> m_lstChannelRanges;
    std::string m_strDate;
    int m_nBaseNote = 69;
    double m_dBaseFreq = 440.0;
    std::vector<double> m_vdFreq;
    CFormulaList m_lstFormulas;
    std::vector<int> m_vnKeyMap;
    int m_nLoopSize = 0;
};
} // namespace quenbar
