#pragma once
// The comparisons of two document windows that order or filter the records of the target window
// (the one the compare image was dropped on) against those of the source window (the one that owns
// it, possibly the same window): similarity to the source's current compound or to its whole set,
// diversity sorting by two algorithms, and a substructure search with the source's structures as
// queries. The calculations work on copies of the record lists, so that a run that fails or is
// cancelled leaves the target with the records it had; the values they compute, one per record,
// become the target's "Match" column.

#include <cstdint>

class TMDIChild;

// Metric: 0 Tanimoto, 2 cosine.
void SimilarityToCurrentCompound(TMDIChild& Target, TMDIChild& Source, int32_t Metric);
// The mean cosine index of each target record to the source's records.
void AverageSimilarityToDataset(TMDIChild& Target, TMDIChild& Source);
// The highest similarity of each target record to a source record; the pairs go to "Matching
// records".
void MaximalSimilarityToDataset(TMDIChild& Target, TMDIChild& Source, int32_t Metric);
// Matrix maximization, or with Stepwise stepwise elimination; with two windows the source's records
// count as selected already. RemoveDuplicates first drops the target's records whose structure
// repeats in sorted order or is held by the source; those stay dropped whatever follows.
void DiversitySorting(TMDIChild& Target, TMDIChild& Source, bool Stepwise, bool RemoveDuplicates);
// The target records holding a source structure as a substructure become hits.
void SubstructuresFromDataset(TMDIChild& Target, TMDIChild& Source);
