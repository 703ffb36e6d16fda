#pragma once
// Helpers shared by the matrix and vector tests: matrices and vectors from literal values, and
// listeners that count the events they fire.
#include <initializer_list>
#include <memory>
#include <vector>

#include "numerics/VEZ_matrix.h"
#include "numerics/VEZ_vector.h"

using Rows = std::vector<std::vector<double>>;

inline std::unique_ptr<TMatrix> FromRows(const Rows& rows)
{
    auto m = std::make_unique<TMatrix>(nullptr);
    m->Resize(static_cast<Integer>(rows[0].size()), static_cast<Integer>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            m->SetVal(static_cast<Integer>(c + 1), static_cast<Integer>(r + 1), rows[r][c]);
    return m;
}

inline std::unique_ptr<TVector> Vec(std::initializer_list<double> values)
{
    auto v = std::make_unique<TVector>(nullptr);
    v->Resize(static_cast<Integer>(values.size()));
    Integer k = 1;
    for (double x : values) v->SetVal(k++, x);
    return v;
}

class ChangeCounter : public TObject {
public:
    void Changed(TObject*) { ++Count; }
    int Count = 0;
};


// Counts the changes of a vector or matrix and records the exchanges its sorts report.
struct Listener : TObject {
    int changes = 0;
    std::vector<std::vector<int>> exchanges;
    void Reset()
    {
        changes = 0;
        exchanges.clear();
    }
    void Change(TObject*) { ++changes; }
    void Exchange(TObject*, Byte what, Integer i1, Integer i2, Integer first, Integer last)
    {
        exchanges.push_back({what, i1, i2, first, last});
    }
};
