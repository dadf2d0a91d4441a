/*
 * Keeps the document's feature references, which each accessor hands back unchanged.
 */
#include "document/commands/BoardSession.h"

BoardSession::BoardSession(const BoardSessionFeatures& features) : m_f(features) {}
