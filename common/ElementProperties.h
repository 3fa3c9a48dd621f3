#pragma once

class CPropertyList;
class KGEAncestor;

// Fills the list with the rows of the element's fields (docs/architecture.md lists them by kind), after
// emptying it. Every row writes its edit into the element through the element's setters, so the list
// points at the element until it is emptied again.
void FillPropertyList(KGEAncestor& element, CPropertyList& list);
