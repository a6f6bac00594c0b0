/*
 * Keeps a separate CDataset with an empty Reset, visible only inside this file.
 */
namespace
{
class CDataset
{
public:
    void Reset();
};

void CDataset::Reset() {}
} // namespace
