#pragma once
// Drawing-combination methods: family D (repeated bet), E (geometric mean of the first and last
// drawing), F (extrapolation from two drawings) and H (three-drawing combination).

#include "methods/method_window.h"

namespace qv {

template <class Drawings>
void RepeatedBet(const Drawings& drawings, const MethodCall& call, PredictionList& list);

template <class Drawings>
void GeometricPair(const Drawings& drawings, const MethodCall& call, PredictionList& list);

template <class Drawings>
void Extrapolation(const Drawings& drawings, const MethodCall& call, PredictionList& list);

template <class Drawings>
void ThreeDrawings(const Drawings& drawings, const MethodCall& call, PredictionList& list);

}  // namespace qv
