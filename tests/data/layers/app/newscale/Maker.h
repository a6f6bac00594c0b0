/*
 * Declares class CMaker with one public member, Make, returning nothing.
 */
#pragma once

class CMaker
{
public:
    void Make();
};
