/*
 * Slot indices pass through m_nMiddle, whose FRESH bit marks tables that were published but not
 * yet acquired.
 */
#include "retune/CTableExchange.h"

namespace quenbar::retune
{
CTableExchange::CTableExchange() : m_pSlots(std::make_unique<std::array<CChannelTables, 3>>()) {}

void CTableExchange::Publish(const CChannelTables& Tables)
{
    (*m_pSlots)[m_nBack] = Tables;
    // The previous middle slot becomes the next one written, whether or not the reader took it.
    m_nBack = m_nMiddle.exchange(m_nBack | FRESH, std::memory_order_acq_rel) & INDEX;
}

const CChannelTables& CTableExchange::Acquire(bool& bChanged)
{
    bChanged = (m_nMiddle.load(std::memory_order_acquire) & FRESH) != 0;
    if (bChanged)
        m_nFront = m_nMiddle.exchange(m_nFront, std::memory_order_acq_rel) & INDEX;
    return (*m_pSlots)[m_nFront];
}
} // namespace quenbar::retune
