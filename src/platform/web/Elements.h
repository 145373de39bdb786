#pragma once

#include "platform/web/Dom.h"

class TControl;
class TForm;

// The controls' peers are the page's elements: each made from its control, or taken over from the
// page where it already holds the form (Elements.cpp).

// The element a control or form is shown as; None before its peer is made.
Dom::TNode NodeOf(const TControl& Control);
// The form's control shown as that element; null for none, as for the form itself.
TControl* ControlOf(const TForm& Form, Dom::TNode Node);
