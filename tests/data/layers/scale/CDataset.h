/*
 * Declares class CDataset with one public member, Reset, returning nothing.
 */
#pragma once

class CDataset
{
public:
    void Reset();
};
