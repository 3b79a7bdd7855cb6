#include "presentation/ShieldMenu.hpp"

// ShieldMenu holds data only; ChooseTeam does the picking.
