#pragma once
// Skeleton for a later issue (the garage window): only the operation the
// race lifecycle calls is declared. Nothing in the scene carries it yet, so
// the references to it stay null.

#include "platform/Component.h"

class MenuWindowControl : public eng::Behaviour<MenuWindowControl> {
public:
    void ButtonClose();
};
