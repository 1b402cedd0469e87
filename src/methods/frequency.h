#pragma once
// Frequency and recency methods: family A at depths 31..37 (long not shown), families B and C
// (least frequent, thinned out by recency) and family G (most frequent).

#include "methods/method_window.h"

namespace qv {

// Family A, depths 31..37: the numbers not drawn for the longest time, from rank depth - 30 on.
template <class Drawings>
void LongNotShown(const Drawings& drawings, const MethodCall& call, PredictionList& list);

// Families B (largerOnTies: ties go to the larger number, counts up to 220) and C (ties to the
// smaller number, counts below 220), depth 3 or more.
template <class Drawings>
void LeastFrequent(const Drawings& drawings, const MethodCall& call, PredictionList& list, bool largerOnTies);

// Family G, depth 3 or more.
template <class Drawings>
void MostFrequent(const Drawings& drawings, const MethodCall& call, PredictionList& list);

}  // namespace qv
