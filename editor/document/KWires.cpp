/*
 * Keeps the list of wire ends that follow a dragged object, moving them together and dropping
 * those of a removed wire, which the records do not own.
 */
#include "editor/document/KWires.h"

#include "editor/document/CSpoj.h"

KWires::~KWires() = default;

bool KWires::MoveAttachedEnds(int dx, int dy)
{
    CSpoj::MoveEnds(m_ends, dx, dy);
    return true;
}

void KWires::ClearEnds()
{
    m_ends = {};
}

void KWires::ClearAttachments()
{
    ClearEnds();
}

void KWires::ForgetWire(const CSpoj* wire)
{
    std::erase_if(m_ends, [wire](const KEndPoint& e) { return e.m_pSpoj == wire; });
}
