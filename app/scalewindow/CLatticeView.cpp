/*
 * Draws a scale's lattice of 3, 5 and 7 from a stored CScaleLattice, laying it out afresh for the
 * widget's present size each time a layout is needed. MakeLayout builds a CLayout, in which
 * GatherDegrees puts the points into one node per place and set of primes above 7, and FitInto
 * sizes each node's box and scales the places into the area under the key. paintEvent draws from
 * that layout the key, then the edges, then the boxes over the edges' ends. DegreeBox builds the
 * same layout to tell where a degree's box stands, and SetLattice keeps a copy and repaints.
 */
#include "app/scalewindow/CLatticeView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace quenbar
{
namespace
{
// Where one step along each axis goes on the page, in lattice units: 3 to
// the right, 5 upwards, 7 slanting up to the right, short enough that no two
// places within twenty steps of 7 fall on one another.
const QPointF AXIS_STEPS[3] = {QPointF(1.0, 0.0), QPointF(0.0, -1.0), QPointF(0.42, -0.47)};
// A degree with primes above 7 sits this far down beside its place, for each
// other set of such primes at the same place.
constexpr double BESIDE_STEP = 0.42;

// 3 and 5 have colours of their own; every other prime, 7 included, gets the third, which the key
// and the edges share.
QColor PrimeColour(std::int64_t nPrime)
{
    switch (nPrime)
    {
    case 3:
        return QColor(0x1f, 0x6f, 0xc0);
    case 5:
        return QColor(0x1e, 0x90, 0x3c);
    default:
        return QColor(0xc8, 0x3c, 0x28);
    }
}

// Joins with commas and "and" before the last: {"3", "5", "7"} gives "3, 5 and 7", {"3"} gives
// "3", and an empty list gives "".
QString ListText(const std::vector<QString>& vItems)
{
    QString strText;
    for (std::size_t i = 0; i < vItems.size(); ++i)
    {
        if (i > 0)
            strText += i + 1 == vItems.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        strText += vItems[i];
    }
    return strText;
}
} // namespace

// The boxes and where they stand for the widget's present size.
class CLatticeView::CLayout
{
public:
    class CNode
    {
    public:
        // In lattice units, before FitInto scales it to pixels; y grows downwards as on the page.
        QPointF m_Place;
        // One "degree: ratio" line for each degree in the node, in the order the points came.
        QStringList m_lstLines;
        std::vector<int> m_vnDegrees;
        bool m_bBeyondSeven = false;
        // Sized and centred in widget pixels by FitInto; empty until then.
        QRectF m_Box;
    };

    std::vector<CNode> m_vNodes;
    /// Degree -> index into m_vNodes.
    std::map<int, std::size_t> m_mapNodeOfDegree;
    /// The key: colours of the steps and the primes used.
    QRectF m_KeyArea;

    /// A node for each place of the lattice, with the degrees that stand there.
    void GatherDegrees(const CScaleLattice& Lattice);
    /// Sizes each node's box to its lines and spaces the places so that all
    /// the boxes fit into Area.
    void FitInto(const QRectF& Area, const QFontMetrics& Metrics);
};

CLatticeView::CLatticeView(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("latticeView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Lattice of 3, 5 and 7"));
}

void CLatticeView::SetLattice(const CScaleLattice& Lattice, const QString& strNoScale)
{
    m_Lattice = Lattice;
    m_strNoScale = strNoScale;
    // Screen readers get the note when nothing is drawn, and the primes line otherwise.
    setAccessibleDescription(m_Lattice.m_vPoints.empty() ? NoteText() : PrimesText());
    update();
}

QString CLatticeView::PrimesText() const
{
    std::vector<QString> vPrimes;
    for (const std::int64_t nPrime : m_Lattice.m_vnPrimes)
        vPrimes.push_back(QString::number(nPrime));
    if (vPrimes.empty())
        return QStringLiteral("No prime but 2");
    // One prime reads "Prime 5", several read "Primes 3, 5 and 7".
    return (vPrimes.size() == 1 ? QStringLiteral("Prime ") : QStringLiteral("Primes ")) +
           ListText(vPrimes);
}

QString CLatticeView::NoteText() const
{
    // A drawn lattice has no note to show.
    if (!m_Lattice.m_vPoints.empty())
        return QString();
    if (!m_Lattice.m_strNote.empty())
        return QString::fromStdString(m_Lattice.m_strNote);
    return m_strNoScale;
}

QSize CLatticeView::sizeHint() const
{
    const QFontMetrics Metrics(font());
    return QSize(Metrics.averageCharWidth() * 60, Metrics.height() * 20);
}

QSize CLatticeView::minimumSizeHint() const
{
    const QFontMetrics Metrics(font());
    return QSize(Metrics.averageCharWidth() * 24, Metrics.height() * 6);
}

CLatticeView::CLayout CLatticeView::MakeLayout() const
{
    CLayout Layout;
    const QFontMetrics Metrics(font());
    const double dLine = Metrics.height();
    const double dMargin = Metrics.averageCharWidth() * 2.0;
    // The key takes the top 2.4 lines inside a margin of two average characters; it is placed even
    // for an empty lattice, though only the note is drawn then.
    Layout.m_KeyArea = QRectF(dMargin, dMargin / 2, width() - 2 * dMargin, dLine * 2.4);
    // With no nodes gathered, paintEvent takes the empty node list as the sign to show the note.
    if (m_Lattice.m_vPoints.empty())
        return Layout;
    Layout.GatherDegrees(m_Lattice);
    // The lattice gets what is left below the key after half a line's gap, less half a margin at
    // the bottom.
    const QRectF Area(dMargin, Layout.m_KeyArea.bottom() + dLine * 0.5, width() - 2 * dMargin,
                      height() - Layout.m_KeyArea.bottom() - dLine * 0.5 - dMargin / 2);
    Layout.FitInto(Area, Metrics);
    return Layout;
}

void CLatticeView::CLayout::GatherDegrees(const CScaleLattice& Lattice)
{
    // One box for the degrees at one place with the same primes above 7.
    using CKey = std::tuple<int, int, int, std::vector<std::pair<std::int64_t, int>>>;
    // Nodes are numbered in the order their first point comes.
    std::map<CKey, std::size_t> mapNodes;
    // How many boxes stand beside each place of 3, 5 and 7.
    std::map<std::tuple<int, int, int>, int> mapBeside;
    for (const CLatticePoint& Point : Lattice.m_vPoints)
    {
        // The factors above 7 are kept as they stand in the point, as pairs of prime and exponent,
        // so two degrees share a box only when these pairs are equal and in the same order.
        std::vector<std::pair<std::int64_t, int>> vBeyond;
        for (const auto& Factor : Point.m_vFactors)
        {
            if (Factor.first > 7)
                vBeyond.push_back(Factor);
        }
        const auto& an = Point.m_anExponents;
        const CKey Key(an[0], an[1], an[2], vBeyond);
        auto itNode = mapNodes.find(Key);
        if (itNode == mapNodes.end())
        {
            CNode Node;
            // Exponents (1, 1, 0), as in 15/8, put the node at (1, -1): one step right and one up.
            Node.m_Place = AXIS_STEPS[0] * an[0] + AXIS_STEPS[1] * an[1] + AXIS_STEPS[2] * an[2];
            Node.m_bBeyondSeven = !vBeyond.empty();
            if (Node.m_bBeyondSeven)
            {
                // The first box beside a place goes BESIDE_STEP down, the second twice that, so
                // boxes with different primes above 7 at one place stack downwards.
                const int nBeside = ++mapBeside[std::make_tuple(an[0], an[1], an[2])];
                Node.m_Place += QPointF(0.0, BESIDE_STEP * nBeside);
            }
            itNode = mapNodes.emplace(Key, m_vNodes.size()).first;
            m_vNodes.push_back(std::move(Node));
        }
        CNode& Node = m_vNodes[itNode->second];
        Node.m_lstLines << QStringLiteral("%1: %2")
                               .arg(Point.m_nDegree)
                               .arg(QString::fromStdString(Point.m_Ratio.ToText()));
        Node.m_vnDegrees.push_back(Point.m_nDegree);
        // A degree given by two points keeps the node of the last one.
        m_mapNodeOfDegree[Point.m_nDegree] = itNode->second;
    }
}

void CLatticeView::CLayout::FitInto(const QRectF& Area, const QFontMetrics& Metrics)
{
    const double dLine = Metrics.height();
    // The largest box and the bounds of the places.
    double dBoxWidth = 0.0;
    double dBoxHeight = 0.0;
    double dLeft = std::numeric_limits<double>::max();
    double dRight = std::numeric_limits<double>::lowest();
    double dTop = dLeft;
    double dBottom = dRight;
    for (CNode& Node : m_vNodes)
    {
        double dWidth = 0.0;
        for (const QString& strLine : Node.m_lstLines)
            dWidth = std::max<double>(dWidth, Metrics.horizontalAdvance(strLine));
        // The box is the widest line plus one and a half average characters wide, and the lines'
        // height plus 0.4 of a line tall.
        Node.m_Box = QRectF(0, 0, dWidth + Metrics.averageCharWidth() * 1.5,
                            dLine * static_cast<double>(Node.m_lstLines.size()) + dLine * 0.4);
        dBoxWidth = std::max(dBoxWidth, Node.m_Box.width());
        dBoxHeight = std::max(dBoxHeight, Node.m_Box.height());
        dLeft = std::min(dLeft, Node.m_Place.x());
        dRight = std::max(dRight, Node.m_Place.x());
        dTop = std::min(dTop, Node.m_Place.y());
        dBottom = std::max(dBottom, Node.m_Place.y());
    }
    const QRectF Bounds(QPointF(dLeft, dTop), QPointF(dRight, dBottom));
    // dSpacing is pixels per lattice unit, at most sixteen average characters.
    const double dMost = Metrics.averageCharWidth() * 16.0;
    double dSpacing = dMost;
    // The spread of places times the spacing plus the largest box must fit the area: 600 pixels
    // wide, boxes up to 80 and places spanning 4 units give at most (600 - 80) / 4 = 130. A spread
    // of 0 on an axis, as with a single node, sets no bound on that axis.
    if (Bounds.width() > 0)
        dSpacing = std::min(dSpacing, (Area.width() - dBoxWidth) / Bounds.width());
    if (Bounds.height() > 0)
        dSpacing = std::min(dSpacing, (Area.height() - dBoxHeight) / Bounds.height());
    // Crowded rather than nothing in a window too small for the lattice.
    dSpacing = std::max(dSpacing, dLine);
    // Maps the centre of the places to the centre of the area, so a single node sits in the
    // middle.
    const QPointF Centre = Area.center() - Bounds.center() * dSpacing;
    for (CNode& Node : m_vNodes)
        Node.m_Box.moveCenter(Centre + Node.m_Place * dSpacing);
}

QRectF CLatticeView::DegreeBox(int nDegree) const
{
    // Built afresh, so the box matches what paintEvent draws for the present size and font.
    const CLayout Layout = MakeLayout();
    const auto itNode = Layout.m_mapNodeOfDegree.find(nDegree);
    if (itNode == Layout.m_mapNodeOfDegree.end())
        return QRectF();
    return Layout.m_vNodes[itNode->second].m_Box;
}

void CLatticeView::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& Palette = palette();
    const QFontMetrics Metrics(font());
    const double dLine = Metrics.height();
    // The step lines and the tonic's frame thicken with the font, never below 2 pixels.
    const double dPen = std::max(2.0, dLine / 7.0);
    const CLayout Layout = MakeLayout();

    // Empty only when the lattice has no points; the note is wrapped inside a margin of one line.
    if (Layout.m_vNodes.empty())
    {
        Painter.setPen(Palette.color(QPalette::Text));
        Painter.drawText(rect().adjusted(static_cast<int>(dLine), static_cast<int>(dLine),
                                         -static_cast<int>(dLine), -static_cast<int>(dLine)),
                         Qt::AlignCenter | Qt::TextWordWrap, NoteText());
        return;
    }

    // The key: the primes used, then a short line of each step's colour.
    QFont Bold = font();
    Bold.setBold(true);
    Painter.setFont(Bold);
    Painter.setPen(Palette.color(QPalette::Text));
    const QRectF Key = Layout.m_KeyArea;
    Painter.drawText(QRectF(Key.left(), Key.top(), Key.width(), dLine),
                     Qt::AlignLeft | Qt::AlignVCenter, PrimesText());
    Painter.setFont(font());
    double dX = Key.left();
    // The colour lines sit on the key's second line, each 1.5 lines long and followed by the label
    // of its step.
    const double dY = Key.top() + dLine * 1.7;
    const QString astrSteps[3] = {QStringLiteral("3/2 \u2192"), QStringLiteral("5/4 \u2191"),
                                  QStringLiteral("7/4 \u2197")};
    for (int i = 0; i < 3; ++i)
    {
        Painter.setPen(QPen(PrimeColour(LATTICE_PRIMES[i]), dPen));
        Painter.drawLine(QPointF(dX, dY), QPointF(dX + dLine * 1.5, dY));
        dX += dLine * 2.0;
        Painter.setPen(Palette.color(QPalette::Text));
        const QString& strStep = astrSteps[i];
        Painter.drawText(QPointF(dX, dY + Metrics.ascent() / 2.0 - 1), strStep);
        dX += Metrics.horizontalAdvance(strStep) + dLine * 1.5;
    }

    // Edges come before the boxes, whose Base fill hides each line's ends, so lines appear to run
    // from box to box; an edge with an end degree that has no node is skipped.
    for (const CLatticeEdge& Edge : m_Lattice.m_vEdges)
    {
        const auto itFrom = Layout.m_mapNodeOfDegree.find(Edge.m_nFrom);
        const auto itTo = Layout.m_mapNodeOfDegree.find(Edge.m_nTo);
        if (itFrom == Layout.m_mapNodeOfDegree.end() || itTo == Layout.m_mapNodeOfDegree.end())
            continue;
        Painter.setPen(QPen(PrimeColour(Edge.m_nPrime), dPen, Qt::SolidLine, Qt::RoundCap));
        Painter.drawLine(Layout.m_vNodes[itFrom->second].m_Box.center(),
                         Layout.m_vNodes[itTo->second].m_Box.center());
    }

    const QColor Fill = Palette.color(QPalette::Base);
    const QColor Frame = Palette.color(QPalette::Text);
    for (const CLayout::CNode& Node : Layout.m_vNodes)
    {
        // The box holding degree 0 gets a frame one and a half times the step pen and bold text;
        // boxes with primes above 7 are dashed.
        const bool bTonic = std::find(Node.m_vnDegrees.begin(), Node.m_vnDegrees.end(), 0) !=
                            Node.m_vnDegrees.end();
        QPen Pen(Frame, bTonic ? dPen * 1.5 : 1.0,
                 Node.m_bBeyondSeven ? Qt::DashLine : Qt::SolidLine);
        Painter.setPen(Pen);
        Painter.setBrush(Fill);
        Painter.drawRoundedRect(Node.m_Box, dLine / 4, dLine / 4);
        Painter.setPen(Palette.color(QPalette::Text));
        Painter.setFont(bTonic ? Bold : font());
        Painter.drawText(Node.m_Box, Qt::AlignCenter, Node.m_lstLines.join(QLatin1Char('\n')));
    }
}
} // namespace quenbar
