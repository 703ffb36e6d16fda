/*
 * Tests the statistics of a probabilistic study at three levels. Plain functions are called on
 * small vectors with hand-worked answers; MakeStatistics is given ready samples and its files are
 * compared line by line; StatisticalAnalyses is run on an analysed model and its files, its inputs
 * and its results are checked afterwards. User density files are read from texts written on the
 * spot. The file tests work in a scratch folder, and the runs draw from the process-wide RandSeed,
 * so code that draws between seeding and a run changes the samples.
 */
#include "analysis/Statistic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <numeric>
#include <set>

#include "analysis/tests/StudyModel.h"
#include "analysis/tests/ResultsDump.h"
#include "analysis/tests/StudyTestSupport.h"
#include "numerics/VEZ_statis.h"
#include "numerics/VEZ_vector.h"
#include "platform/rtl/FileSys.h"

namespace {

// Shifts the zero-based list to the one-based elements of TVector. The size is set before the
// values, since SetVal writes into existing elements. The caller owns the result.
std::unique_ptr<TVector> VectorOf(const std::vector<double>& values)
{
    auto v = std::make_unique<TVector>(nullptr);
    v->SetNrOfElem(static_cast<Integer>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        v->SetVal(static_cast<Integer>(i + 1), values[i]);
    return v;
}

// The reverse of VectorOf, so that whole vectors can be compared with one expectation.
std::vector<double> Elements(const TVector& v)
{
    std::vector<double> values;
    for (int i = 1; i <= v.NrOfElem(); ++i)
        values.push_back(v.GetVal(i));
    return values;
}

// ---- Statistics of a sample -----------------------------------------------------------------

TEST(StatisticTest, MeanDeviationAndExtremes)
{
    // For {4, 3, 2, 1} the mean is 2.5, the squared distances are 2.25, 0.25, 0.25 and 2.25, and
    // their sum 5 divided by 4 gives 1.25 under the root.
    const struct {
        std::vector<double> Values;
        double Mean, Deviation, Min, Max;
    } cases[] = {
        {{5}, 5, 0, 5, 5},                           // one value
        {{3, 3, 3}, 3, 0, 3, 3},                     // all equal
        {{4, 3, 2, 1}, 2.5, std::sqrt(1.25), 1, 4},  // decreasing: first is largest, last smallest
        {{-1, 1}, 0, 1, -1, 1},                      // divided by the count, not the count - 1
    };
    for (const auto& c : cases) {
        double mean, deviation, min, max;
        // The range is given by its first and last element, both included and counted from 1.
        MoyenneEcartTypeMinMax(*VectorOf(c.Values), 1, static_cast<int>(c.Values.size()), mean, deviation, min, max);
        EXPECT_DOUBLE_EQ(mean, c.Mean);
        EXPECT_DOUBLE_EQ(deviation, c.Deviation);
        // The extremes are values of the sample itself, so they compare exactly; the mean and the
        // deviation are computed and may differ in the last bits.
        EXPECT_EQ(min, c.Min);
        EXPECT_EQ(max, c.Max);
    }
}

TEST(StatisticTest, StatisticsOfAnEmptyRangeAreZero)
{
    // The outputs start at 7, so one that the function leaves untouched fails the test. The range
    // from 2 to 1 is empty although the vector holds two values.
    double mean = 7, deviation = 7, min = 7, max = 7;
    MoyenneEcartTypeMinMax(*VectorOf({1, 2}), 2, 1, mean, deviation, min, max);
    EXPECT_EQ(mean, 0);
    EXPECT_EQ(deviation, 0);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
}

TEST(StatisticTest, HistogramClassesAndDensities)
{
    // N classes give N + 1 densities: the first counts the values equal to the lower bound, the
    // others the classes above it. A density is the count divided by the number of counted values
    // and by the class width. With the NaN left out, {0, 4} in classes of width 2 gives 1 / (2 x
    // 2) = 0.25 at each end.
    const struct {
        std::vector<double> Values;
        double Low, High;
        int N;
        std::vector<double> Densities;
    } cases[] = {
        // 0 is the lower bound (class 1); 1, 2, 3 open the classes 3, 4, 5; 4, the higher
        // bound, joins the last class.
        {{0, 1, 2, 3, 4}, 0, 4, 4, {0.2, 0, 0.2, 0.2, 0.4}},
        {{0.5, 4}, 0, 4, 4, {0, 0.5, 0, 0, 0.5}},
        // A value that is no number lies outside and is not counted.
        {{0, NAN, 4}, 0, 4, 2, {0.25, 0, 0.25}},
        // Equal or reversed bounds: all zero.
        {{3, 3}, 3, 3, 4, {0, 0, 0, 0, 0}},
        {{1, 2}, 2, 1, 2, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The output already has its N + 1 elements and holds 9 in each, so an element that is not
        // written shows, also where the bounds are equal or reversed.
        auto out = VectorOf(std::vector<double>(c.N + 1, 9.0));
        // The upper bound is passed before the lower one.
        FaireHistogramme(*VectorOf(c.Values), 1, static_cast<int>(c.Values.size()), c.High, c.Low, c.N, *out);
        EXPECT_EQ(Elements(*out), c.Densities);
    }
}

TEST(StatisticTest, DensitiesTimesClassWidthAddUpToOne)
{
    // The bounds are the smallest and largest values of the sample, so each of the ten values is
    // counted, the first in the element of the lower bound and the last in the final class.
    auto sample = VectorOf({0.3, 1.7, 2.2, 2.9, 5.5, 6.1, 7.0, 7.0, 9.4, 10.0});
    // 50 classes need 51 elements, the extra one for the lower bound.
    auto out = VectorOf(std::vector<double>(51, 0.0));
    FaireHistogramme(*sample, 1, 10, 10.0, 0.3, 50, *out);
    const std::vector<double> densities = Elements(*out);
    // The class width is 9.7 / 50 = 0.194. Summing 51 rounded densities leaves a tiny error, hence
    // the tolerance in place of equality.
    EXPECT_NEAR(std::accumulate(densities.begin(), densities.end(), 0.0) * (10.0 - 0.3) / 50, 1.0, 1e-12);
}

TEST(StatisticTest, ProbabilityOfFailure)
{
    // What counts as failure depends on the result's number: for 1 and 2 a magnitude of exactly
    // 100, from 3 to 7 a value below 1, from 8 on nothing. In {100, 50, 0, 100} two of four values
    // reach 100, so the probability is 0.5.
    const struct {
        int Q;
        std::vector<double> Values;
        double Probability;
    } cases[] = {
        {1, {100, 50, 0, 100}, 0.5},       // cracked over the whole joint
        {2, {-100, 99.9999}, 0.5},         // the magnitude counts
        {3, {1, 0.999999, 2}, 1.0 / 3},    // below 1 fails, 1 does not
        {7, {0.5, 0.2}, 1},
        {8, {-5, 0.1}, 0},                 // stresses, resultant, uplift: never
        {11, {0.5}, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ProbabilityOfFailure(*VectorOf(c.Values), static_cast<int>(c.Values.size()), c.Q),
                         c.Probability)
            << "result " << c.Q;
    // With no values the answer is 0 instead of a division by zero, even for a number whose values
    // could fail.
    EXPECT_EQ(ProbabilityOfFailure(*VectorOf({0.5}), 0, 3), 0);
}

// The standard normal quantile against values known to many digits, and its ends.
TEST(StatisticTest, NormalQuantile)
{
    // The value at 1e-300 lies far out in the tail, where computing with 1 - P would lose it
    // altogether; the others can be found in ordinary tables.
    const struct {
        double P, X;
    } cases[] = {{0.5, 0},
                 {0.975, 1.959963984540054},
                 {0.022750131948179195, -2},
                 {1e-4, -3.719016485455709},
                 {1e-300, -37.047096299361195},
                 {0.9986501019683699, 3}};
    // The tolerance is relative for large quantiles and absolute near 0: at -37 it is about
    // 3.7e-11, at 0 it is 1e-12.
    for (const auto& c : cases)
        EXPECT_NEAR(NormalQuantile(c.P), c.X, 1e-12 * std::max(1.0, std::fabs(c.X))) << c.P;
    EXPECT_EQ(NormalQuantile(0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(NormalQuantile(1), std::numeric_limits<double>::infinity());
    // A probability outside 0 to 1 has no quantile, and the answer says so with NaN instead of
    // clamping it to an infinity.
    EXPECT_TRUE(std::isnan(NormalQuantile(1.5)));
}

// Standard error sqrt(Pf (1 - Pf) / N), 95 % interval Pf -/+ 1.96 standard errors within
// 0..1, the rule of three at Pf = 0 (and 1), beta = -invPhi(Pf).
TEST(StatisticTest, FailureEstimateClosedForms)
{
    // z is the 0.975 quantile, which leaves 2.5 % on either side of a 95 % interval.
    const double z = 1.959963984540054, inf = std::numeric_limits<double>::infinity();
    // At 0.25 over 4 simulations the standard error is 0.2165 and the lower bound would be -0.174,
    // so it is cut to 0. No failure in 300 gives the upper bound 3 / 300 = 0.01, while in 2 it
    // would be 1.5 and is cut to 1. All of 300 failing mirrors the first: the lower bound is 1 -
    // 0.01.
    const struct {
        double Pf;
        int N;
        TFailureEstimate Expected;
    } cases[] = {
        {0.5, 100, {0.5, 0.05, 0.5 - z * 0.05, 0.5 + z * 0.05, 0}},
        {1e-4, 1000000, {1e-4, std::sqrt(1e-4 * (1 - 1e-4) / 1e6), 1e-4 - z * std::sqrt(0.9999e-10),
                          1e-4 + z * std::sqrt(0.9999e-10), 3.719016485455709}},
        {0.25, 4, {0.25, std::sqrt(0.1875 / 4), 0, 0.25 + z * std::sqrt(0.1875 / 4), 0.6744897501960817}},
        {0, 300, {0, 0, 0, 0.01, inf}},
        {0, 2, {0, 0, 0, 1, inf}},
        {1, 300, {1, 0, 0.99, 1, -inf}},
    };
    for (const auto& c : cases) {
        // Only Pf and the number of simulations go in; the sample itself is not needed.
        const TFailureEstimate e = FailureEstimate(c.Pf, c.N);
        EXPECT_EQ(e.Pf, c.Expected.Pf);
        EXPECT_NEAR(e.StandardError, c.Expected.StandardError, 1e-15) << c.Pf;
        EXPECT_NEAR(e.Lower, c.Expected.Lower, 1e-15) << c.Pf;
        EXPECT_NEAR(e.Upper, c.Expected.Upper, 1e-15) << c.Pf;
        // The difference of two equal infinities is NaN, which no tolerance accepts, so an
        // infinite index is compared with equality.
        if (std::isinf(c.Expected.Beta))
            EXPECT_EQ(e.Beta, c.Expected.Beta) << c.Pf;
        else
            EXPECT_NEAR(e.Beta, c.Expected.Beta, 1e-12) << c.Pf;
    }
    // Negating a quantile of 0 gives -0, which equals 0 in a comparison but would print with a
    // sign, so the sign bit is tested.
    EXPECT_FALSE(std::signbit(FailureEstimate(0.5, 10).Beta));
}

// What the study computes from changes its results, a user density too; the files it writes and
// the flood increase an earlier run drew last do not.
TEST(StatisticRequest, GivesOtherResultsWhenWhatTheStudyComputesFromChanges)
{
    // Each case makes one change to a copy of the same request and says whether the two still
    // count as the same. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    const struct {
        const char* Name;
        void (*Change)(TParametres&);
        bool Same;
    } cases[] = {
        {"a file written", [](TParametres& m) { m.Statistiques.SauverOutPutCDF = !m.Statistiques.SauverOutPutCDF; }, true},
        {"a file's name", [](TParametres& m) { m.Statistiques.FichierInput = "draws.in"; }, true},
        {"the flood increase drawn last", [](TParametres& m) { m.Statistiques.FloodIncrease = 0.4; }, true},
        {"asked for or not", [](TParametres& m) { m.Statistiques.AnalysesDemandees = !m.Statistiques.AnalysesDemandees; }, false},
        {"a row drawn or not", [](TParametres& m) { m.Statistiques.Selection[2] = !m.Statistiques.Selection[2]; }, false},
        {"a row's quantity", [](TParametres& m) { m.Statistiques.NumeroParametre[1] = 12; }, false},
        {"a mean", [](TParametres& m) { m.Statistiques.Moyenne[1] += 1; }, false},
        {"a bound", [](TParametres& m) { m.Statistiques.Maximum[1] += 1; }, false},
        {"a distribution", [](TParametres& m) { m.Statistiques.Distribution[1] = 2; }, false},
        {"the simulations", [](TParametres& m) { m.Statistiques.NombreAnalyses += 1000; }, false},
        {"the combination", [](TParametres& m) { m.Statistiques.Combination = 2; }, false},
        {"a result recorded", [](TParametres& m) { m.Statistiques.Resultats[5] = !m.Statistiques.Resultats[5]; }, false},
        {"the joint", [](TParametres& m) { m.Statistiques.OutputJoint = 1; }, false},
        {"the classes", [](TParametres& m) { m.Statistiques.nPoints = 30; }, false},
        {"a user density's values",
         [](TParametres& m) {
             // Copies of a DynArray share their elements. Without the Copy, the new value could
             // reach the stored request too, and the two would compare as equal.
             DynArray<double>& density = m.UserDefinedPDF.elem[3];
             density = density.Copy();
             density[0] += 1;
         },
         false},
        {"a user density read again, the same",
         [](TParametres& m) { m.UserDefinedPDF.elem[3] = m.UserDefinedPDF.elem[3].Copy(); }, true},
    };
    TParametres stored = MonteCarloModel(1000);
    // The number of points and the array are separate members and have to agree: ten here, and ten
    // values on the next line.
    stored.UserDefinedPDF.number[3] = 10;
    stored.UserDefinedPDF.elem[3] = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0};
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one change from hiding the next.
        TParametres changed = stored;
        c.Change(changed);
        EXPECT_EQ(SameStatisticalRequest(stored, changed), c.Same) << c.Name;
    }
}

TEST(StatisticTest, NumbersOfTheValueFiles)
{
    // The table below holds references to these settings, so they have to be declared before it
    // and outlive it.
    const TFormatSettings english = TFormatSettings::English(), french = TFormatSettings::French();
    TFormatSettings pashto = english;   // a decimal sign the files' code page cannot spell: a point
    pashto.DecimalSeparator = u'\u066B';
    // A field is 15 characters wide with its closing blank. A negative number gives up one decimal
    // for its sign, -2.5000000E+00 against 2.50000000E+00, so the columns stay aligned. Zero has a
    // short form of its own, and infinities and NaN share one mark.
    const struct {
        double Value;
        const TFormatSettings& Settings;
        const char* Text;
    } cases[] = {
        {0, english, "0.0            "},
        {-2.5, english, "-2.5000000E+00 "},
        {2.5, english, "2.50000000E+00 "},
        {1234.56789, english, "1.23456789E+03 "},
        {-0.00012, english, "-1.2000000E-04 "},
        {2.5, french, "2,50000000E+00 "},
        {2.5, pashto, "2.50000000E+00 "},
        {-0.00012, pashto, "-1.2000000E-04 "},
        {0, pashto, "0.0            "},
        {std::numeric_limits<double>::infinity(), english, "             - "},
        {-std::numeric_limits<double>::infinity(), french, "             - "},
        {std::numeric_limits<double>::quiet_NaN(), english, "             - "},
    };
    for (const auto& c : cases) {
        const TStudyColumn column = StatisticColumn(c.Settings);
        // The buffer is filled with # and cut to the length Write returns, so a character counted
        // but not written shows in the comparison.
        std::string room(column.Room(), '#');
        EXPECT_EQ(std::string(room.data(), column.Write(room.data(), c.Value)), c.Text);
    }
}

// ---- Statistics and files of given samples ---------------------------------------------------

class StatisticFilesTest : public ::testing::Test {
protected:
    // Prepares a finished study of four simulations without running one: two input rows and four
    // results are selected, and their samples are set by hand. The defaults come first because the
    // settings after them override some of what they fill in.
    void SetUp() override
    {
        TStatistiques& st = Model.Statistiques;
        SetStatisticsDefaults(st, Model.DebrisFlottant, Model.StatResult, Model.UserDefinedPDF);
        // Four classes give five bounds, so each density file has a heading and five lines.
        st.nPoints = 4;
        st.Selection[2] = true;
        st.NumeroParametre[2] = 8;  // silt elevation
        st.Selection[5] = true;
        st.NumeroParametre[5] = 99;  // no quantity: no label, but its values
        // Clears what the defaults record, so that the results chosen below are exactly the
        // columns of the files.
        for (bool& recorded : st.Resultats)
            recorded = false;
        st.Resultats[1] = true;
        st.Resultats[3] = true;
        st.Resultats[6] = true;
        st.Resultats[9] = true;
        // All four files are asked for; tests that want fewer switch some off again.
        st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = true;
        st.FichierInput = Folder / "in.txt";
        st.FichierOutput = Folder / "out.txt";
        st.FichierInCDF = Folder / "incdf.txt";
        st.FichierOutCDF = Folder / "outcdf.txt";
        // Each sample has four values, the number of simulations the tests pass to MakeStatistics.
        Sample(StatIndex(StatInputs, 2), {1, 2, 3, 4});
        // All values equal: the range has no width, which is the case without a density.
        Sample(StatIndex(StatInputs, 5), {-1, -1, -1, -1});
        // Results 1, 3, 6 and 9 have failure probabilities of 2/4, 1/4, 0/4 and none at all, so
        // one summary shows each kind of column.
        Sample(StatIndex(StatResults, 1), {0, 100, 50, 100});
        Sample(StatIndex(StatResults, 3), {1.5, 0.5, 1, 2});
        Sample(StatIndex(StatResults, 6), {2, 3, 2, 3});
        Sample(StatIndex(StatResults, 9), {-20, 40, 10, 10});
    }
    // StatIndex turns a group and a row into the slot of the model. The model shares ownership of
    // its samples, so the vector passes from the unique pointer to a shared one.
    void Sample(int index, const std::vector<double>& values)
    {
        Model.AnalysesStatistiques[index] = std::shared_ptr<TVector>(VectorOf(values).release());
    }

    // The test framework builds a new fixture for each test, so no test sees the files or the
    // model of another.
    ScratchFolder Folder;
    TParametres Model;
    TSilentLongRunHost Host;
};

TEST_F(StatisticFilesTest, InputFilesHoldTheSelectedRowsOnly)
{
    // The French settings put a comma into each number, so this test covers the decimal sign along
    // with the choice of rows.
    MakeStatistics(Model, 4, Host, TFormatSettings::French());
    const std::vector<std::string> values = ReadCrLfLines(Folder / "in.txt");
    // A heading and four simulations.
    ASSERT_EQ(values.size(), 5u);
    // The heading is one field wide although two columns follow: the unknown quantity adds nothing
    // to it, not even blanks.
    EXPECT_EQ(values[0], "Silt elev.     ");
    EXPECT_EQ(values[1], "1,00000000E+00 -1,0000000E+00 ");
    EXPECT_EQ(values[4], "4,00000000E+00 -1,0000000E+00 ");

    // Classes of width 0.75 from 1 to 4; the constant row has no density.
    const std::vector<std::string> densities = ReadCrLfLines(Folder / "incdf.txt");
    // Each of the four values gives 1 / (4 x 0.75) = 0.333333. The value 1 lies on the lower
    // bound, so the first line already has 0.25 cumulated; nothing lies between 1 and 1.75, so the
    // second line keeps that 0.25 with a density of 0.
    ASSERT_EQ(densities.size(), 6u);
    EXPECT_EQ(densities[0], "Silt elev. PDF      CDF      ");
    EXPECT_EQ(densities[1], "     1,000 0,333333 0,250000    -1,000 0,000000 0,000000");
    EXPECT_EQ(densities[2], "     1,750 0,000000 0,250000    -1,000 0,000000 0,000000");
    EXPECT_EQ(densities[5], "     4,000 0,333333 1,000000    -1,000 0,000000 0,000000");
}

// Under a locale whose decimal sign Windows-1252, the files' code page, cannot spell (U+066B, as
// Pashto and Persian write it), every number of the files takes a point, never a "?".
TEST_F(StatisticFilesTest, ADecimalSignTheFilesCannotSpellIsWrittenAsAPoint)
{
    // All but the decimal sign is taken from the English settings, so the lines have to equal what
    // those settings give.
    TFormatSettings pashto = TFormatSettings::English();
    pashto.DecimalSeparator = u'\u066B';
    MakeStatistics(Model, 4, Host, pashto);
    EXPECT_EQ(ReadCrLfLines(Folder / "in.txt")[1], "1.00000000E+00 -1.0000000E+00 ");
    EXPECT_EQ(ReadCrLfLines(Folder / "incdf.txt")[1], "     1.000 0.333333 0.250000    -1.000 0.000000 0.000000");
    EXPECT_EQ(ReadCrLfLines(Folder / "out.txt")[6], "6.25000000E+01 1.25000000E+00 2.50000000E+00 1.00000000E+01 ");
    // The last line is compared because each result has a density above 0 there, so each column
    // shows a number with decimals.
    EXPECT_EQ(ReadCrLfLines(Folder / "outcdf.txt")[5], "   100.000 0.02000 1.00000     2.000 0.66667 1.00000     3.000 2.00000 1.00000"
                                                       "    40.000 0.01667 1.00000");
    // The lines above are samples of each file; this loop reads the remaining lines too.
    for (const char* file : {"in.txt", "incdf.txt", "out.txt", "outcdf.txt"})
        for (const std::string& line : ReadCrLfLines(Folder / file))
            EXPECT_EQ(line.find('?'), std::string::npos) << file << ": " << line;
}

TEST_F(StatisticFilesTest, ResultFilesEndWithTheSummary)
{
    MakeStatistics(Model, 4, Host, TFormatSettings::English());
    const std::vector<std::string> lines = ReadCrLfLines(Folder / "out.txt");
    // A heading, four simulations, an empty line and nine summary lines.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "U/S crack (%)  SSF peak       OSF toward D/S Nor min stress ");
    // The second simulation: each column takes the second value of its own sample.
    EXPECT_EQ(lines[2], "1.00000000E+02 5.00000000E-01 3.00000000E+00 4.00000000E+01 ");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "6.25000000E+01 1.25000000E+00 2.50000000E+00 1.00000000E+01 ");   // mean
    // For the cracks {0, 100, 50, 100} the squared distances from 62.5 add up to 6875; divided by
    // 4 and rooted they give 41.4578.
    EXPECT_EQ(lines[7], "4.14578099E+01 5.59016994E-01 5.00000000E-01 2.12132034E+01 ");   // deviation
    EXPECT_EQ(lines[8], "0.0            5.00000000E-01 2.00000000E+00 -2.0000000E+01 ");   // minimum
    EXPECT_EQ(lines[9], "1.00000000E+02 2.00000000E+00 3.00000000E+00 4.00000000E+01 ");   // maximum
    // The factors {1.5, 0.5, 1, 2} fail once, since 1 is not below 1. The stress column shows 0
    // here, while its four lines below are marked as without a value.
    EXPECT_EQ(lines[10], "5.00000000E-01 2.50000000E-01 0.0            0.0            ");  // probability of failure
    // A stress has no failure probability: no standard error, interval or reliability index, as
    // the summary grid shows; no overturning fails: the interval 0 .. 3/4, beta without a value.
    EXPECT_EQ(lines[11], "2.50000000E-01 2.16506351E-01 0.0                         - ");  // its standard error
    // For the cracks the interval is 0.5 -/+ 1.96 x 0.25. For the sliding factor 0.25 - 1.96 x
    // 0.2165 is below 0 and is cut there.
    EXPECT_EQ(lines[12], "1.00090039E-02 0.0            0.0                         - ");  // 95 % interval, lower bound
    EXPECT_EQ(lines[13], "9.89990996E-01 6.74344650E-01 7.50000000E-01              - ");  // upper bound
    // A probability of one half has the index 0, one quarter has 0.6745, and no failure at all
    // would give infinity, which has no number to print.
    EXPECT_EQ(lines[14], "0.0            6.74489750E-01              -              - ");  // reliability index

    const std::vector<std::string> densities = ReadCrLfLines(Folder / "outcdf.txt");
    ASSERT_EQ(densities.size(), 6u);
    EXPECT_EQ(densities[0], "U/S crack  PDF    CDF    SSF (peak) PDF     CDF     OSF ->D/S  PDF     CDF     "
                            "Max tens.  PDF     CDF     ");
    // The last class of the cracks holds both values of 100 over a width of 25, so its density is
    // 2 / (4 x 25) = 0.02. The overturning factors span 2 to 3 in classes of 0.25, and their two
    // values of 3 give 2 / (4 x 0.25) = 2, since a density may exceed 1.
    EXPECT_EQ(densities[5], "   100.000 0.02000 1.00000     2.000 0.66667 1.00000     3.000 2.00000 1.00000"
                            "    40.000 0.01667 1.00000");
}

// Simulations where a result has no value (the stresses of a joint that carries none) are
// marked in the results file and left out of its statistics and density; a result without any
// value has none of them either.
TEST_F(StatisticFilesTest, ResultsWithoutAValueAreLeftOut)
{
    // NaN is how a sample says that a simulation has no value.
    const double none = std::numeric_limits<double>::quiet_NaN();
    Model.Statistiques.Resultats[8] = true;
    // Two values out of four are left. Dividing by 4 instead of 2 would give the mean -100, not
    // the expected -200.
    Sample(StatIndex(StatResults, 8), {-100, none, -300, none});
    // Replaces the sample made by SetUp with one that has no value at all.
    Sample(StatIndex(StatResults, 9), {none, none, none, none});
    MakeStatistics(Model, 4, Host, TFormatSettings::English());

    const TStatResult& s = Model.StatResult;
    const int smaller = StatIndex(StatResults, 8), larger = StatIndex(StatResults, 9);
    // These counts tell a summary over fewer simulations from one over all of them; a result with
    // all its values has 0.
    EXPECT_EQ(s.withoutValue[smaller], 2);
    EXPECT_EQ(s.withoutValue[larger], 4);
    EXPECT_EQ(s.withoutValue[StatIndex(StatResults, 3)], 0);
    EXPECT_EQ(s.moyenne[smaller], -200);
    EXPECT_EQ(s.deviation[smaller], 100);
    EXPECT_EQ(s.minimum[smaller], -300);
    EXPECT_EQ(s.maximum[smaller], -100);
    // NaN is not equal even to itself, so these have to be tested with isnan.
    for (double value : {s.moyenne[larger], s.deviation[larger], s.minimum[larger], s.maximum[larger]})
        EXPECT_TRUE(std::isnan(value));

    const std::vector<std::string> lines = ReadCrLfLines(Folder / "out.txt");
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "U/S crack (%)  SSF peak       OSF toward D/S Nor max stress Nor min stress ");
    // The mark takes up a full field, so the columns after it keep their places.
    EXPECT_EQ(lines[1], "0.0            1.50000000E+00 2.00000000E+00 -1.0000000E+02              - ");
    EXPECT_EQ(lines[2], "1.00000000E+02 5.00000000E-01 3.00000000E+00              -              - ");
    // Three columns of 15 characters come first, so position 45 is where the two stresses begin.
    EXPECT_EQ(lines[6].substr(45), "-2.0000000E+02              - ");   // mean
    EXPECT_EQ(lines[7].substr(45), "1.00000000E+02              - ");   // deviation
    EXPECT_EQ(lines[8].substr(45), "-3.0000000E+02              - ");   // minimum
    EXPECT_EQ(lines[9].substr(45), "-1.0000000E+02              - ");   // maximum
    // A stress has the probability 0 whether or not it has values, so this line has no mark.
    EXPECT_EQ(lines[10].substr(45), "0.0            0.0            ");  // no failure probability
    for (size_t i = 11; i <= 14; ++i)
        EXPECT_EQ(lines[i].substr(45), "             -              - ") << i;

    // The density of the two values over -300 .. -100 in classes of 50; none for no value.
    const std::vector<std::string> densities = ReadCrLfLines(Folder / "outcdf.txt");
    ASSERT_EQ(densities.size(), 6u);
    // Three groups of 26 characters come first, hence 78. Each value gives 1 / (2 x 50) = 0.01,
    // counting the two that exist and not the four simulations, and the cumulated share rises in
    // steps of 0.5.
    EXPECT_EQ(densities[1].substr(78), "  -300.000 0.01000 0.50000         -       -       -");
    EXPECT_EQ(densities[3].substr(78), "  -200.000 0.00000 0.50000         -       -       -");
    EXPECT_EQ(densities[5].substr(78), "  -100.000 0.01000 1.00000         -       -       -");
}

TEST_F(StatisticFilesTest, EachSummaryGetsANewHistogram)
{
    // Holding these references keeps the old vectors alive, so a new one cannot get the same
    // address and the pointer comparisons below can be relied on.
    const TVectorRef before = Model.StatResult.histogramme[StatIndex(StatResults, 3)];
    const TVectorRef unselected = Model.StatResult.histogramme[StatIndex(StatResults, 2)];
    MakeStatistics(Model, 4, Host, TFormatSettings::English());
    const TStatResult& s = Model.StatResult;
    const TVectorRef after = s.histogramme[StatIndex(StatResults, 3)];
    // The references are compared as pointers: the summary has to put a new vector in place
    // instead of filling the old one.
    EXPECT_NE(after, before);
    // Four classes and the lower bound.
    EXPECT_EQ(after->NrOfElem(), 5);
    EXPECT_EQ(before->NrOfElem(), 1);  // a copy of the model that kept the old one keeps it whole
    // Result 2 is not recorded, so its slot is not touched.
    EXPECT_EQ(s.histogramme[StatIndex(StatResults, 2)], unselected);
    EXPECT_DOUBLE_EQ(s.performance[StatIndex(StatResults, 3)], 0.25);
    // The row without a known quantity has no label in the files but is summarised like the
    // others.
    EXPECT_EQ(s.minimum[StatIndex(StatInputs, 5)], -1);
    EXPECT_EQ(s.deviation[StatIndex(StatInputs, 5)], 0);
}

TEST_F(StatisticFilesTest, OnlyTheRequestedFilesAreWritten)
{
    // One input file and one result file are switched off, so each group has a file written and a
    // file left out.
    Model.Statistiques.SauverParametres = Model.Statistiques.SauverOutPutCDF = false;
    MakeStatistics(Model, 4, Host, TFormatSettings::English());
    EXPECT_FALSE(std::filesystem::exists(Folder / "in.txt"));
    EXPECT_TRUE(std::filesystem::exists(Folder / "incdf.txt"));
    EXPECT_FALSE(std::filesystem::exists(Folder / "outcdf.txt"));
    EXPECT_TRUE(std::filesystem::exists(Folder / "out.txt"));
}

// The files are one set: the one written before the failing one does not take its place either.
TEST_F(StatisticFilesTest, AFileThatCannotBeWrittenEndsTheStatistics)
{
    // The folder in this name does not exist, so the file cannot be opened.
    Model.Statistiques.FichierInCDF = Folder / "missing/incdf.txt";
    EXPECT_THROW(MakeStatistics(Model, 4, Host, TFormatSettings::English()), EInOutError);
    // The values of the inputs were asked for as well, and still no such file may be left.
    EXPECT_FALSE(std::filesystem::exists(Folder / "in.txt"));
    EXPECT_FALSE(std::filesystem::exists(Folder / "out.txt"));
    // 0 is the starting value from the defaults; a summary would have stored 62.5.
    EXPECT_EQ(Model.StatResult.moyenne[StatIndex(StatResults, 1)], 0);  // the results were not summarised
}

// ---- User density files ----------------------------------------------------------------------

// The text of a density file: the count line, then one line per value.
std::string DensityText(const std::string& count, const std::vector<std::string>& values)
{
    // The count is taken as given and not compared with the values, so a test can announce too
    // many or write a word in its place.
    std::string text = count + "\r\n";
    for (const std::string& v : values)
        text += v + "\r\n";
    return text;
}

// Names the type, so that a list of equal texts can be written inside the tables below.
std::vector<std::string> Repeated(const std::string& value, int times)
{
    return std::vector<std::string>(static_cast<size_t>(times), value);
}

// An ASCII text as UTF-16 (width 2) or UTF-32 (width 4) of either byte order writes it, after the
// byte-order mark U+FEFF where `mark`.
std::string WideText(const std::string& text, size_t width, bool bigEndian, bool mark)
{
    // Each character is widened to one code point, which is right for ASCII and would be wrong for
    // a text that is already UTF-8 beyond it.
    const std::u32string chars = (mark ? std::u32string(1, U'\uFEFF') : std::u32string()) + std::u32string(text.begin(), text.end());
    // The bytes of each code point follow, lowest first for little-endian. The digit 1, 0x31, at
    // width 2 becomes 31 00, or 00 31 when the highest byte comes first.
    std::string wide;
    for (char32_t c : chars)
        for (size_t k = 0; k < width; ++k)
            wide += static_cast<char>((c >> (8 * (bigEndian ? width - 1 - k : k))) & 0xFF);
    return wide;
}

TEST(UserDensityFileTest, DensitiesThatCanBeDrawnFromAreRead)
{
    ScratchFolder folder;
    // The spellings differ on purpose: an exponent, a leading blank, a trailing blank, a word
    // after a tab and a number without a digit before its point. The third value is 1 and the last
    // 0, the two the table checks.
    const std::vector<std::string> ten = {"0", "0.5", "1", "2.5E-1", " 3", "3\tpeak", "2 ", "1.0", ".5", "0"};
    // 10 and 4000 are the smallest and the largest count accepted; the counts just outside them
    // are in the test of refused files.
    const struct {
        const char* What;
        std::string Text;
        Integer Number;
        double Third, Last;
    } cases[] = {
        {"ten values, blanks and words after them", DensityText("10", ten), 10, 1, 0},
        {"the rest of the count line skipped", DensityText("10 points", ten), 10, 1, 0},
        {"lines ended by LF only", "10\n0\n0.5\n1\n0\n0\n0\n0\n0\n0\n7\n", 10, 1, 7},
        {"4000 values", DensityText("4000", Repeated("0.25", 4000)), 4000, 0.25, 0.25},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + DensityText("10", ten), 10, 1, 0},
        {"UTF-16 little-endian with its mark", WideText(DensityText("10", ten), 2, false, true), 10, 1, 0},
        {"UTF-16 big-endian with its mark", WideText(DensityText("10", ten), 2, true, true), 10, 1, 0},
    };
    for (const auto& c : cases) {
        const std::string name = folder / "density.txt";
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // in the file before it is read.
        std::ofstream(name, std::ios::binary) << c.Text;
        Integer number = 0;
        DynArray<double> values;
        EXPECT_EQ(ReadUserDensityFile(String(name), number, values, TFormatSettings::English()), String()) << c.What;
        EXPECT_EQ(number, c.Number) << c.What;
        // This has to stop the test when it fails, since the lines after it read elements by
        // index.
        ASSERT_EQ(values.Length(), c.Number) << c.What;
        EXPECT_EQ(values[2], c.Third) << c.What;
        EXPECT_EQ(values[c.Number - 1], c.Last) << c.What;
    }
}

// A density file the program's own studies wrote under a decimal comma reads back there; a text
// that mixes the two signs is no number of either spelling.
TEST(UserDensityFileTest, ValuesWithTheUsersDecimalSignAreRead)
{
    ScratchFolder folder;
    const TFormatSettings russian = TFormatSettings::FromLocale("ru_RU.UTF-8");
    // A missing locale would leave another decimal sign, and the cases below would then fail for a
    // reason that has nothing to do with the reader.
    ASSERT_EQ(russian.DecimalSeparator, u',') << "the ru_RU.UTF-8 locale is made by scripts/install-deps";
    // Commas, a point and an exponent are mixed within one file, since each value is read on its
    // own.
    std::vector<std::string> ten = Repeated("1,19", 10);
    ten[2] = "2.5";
    ten[3] = "3,25E-01";
    ten[9] = "0,000";
    const struct {
        const char* What;
        std::vector<std::string> Values;
        TFormatSettings Settings;
        const char* Message;
    } cases[] = {
        {"commas and points under ru_RU", ten, russian, ""},
        {"commas where numbers have a point", ten, TFormatSettings::English(),
         "Invalid file format - line 2 holds \"1,19\", which is no number"},
        {"a thousands point and a comma", {"1", "1", "1.000,5", "1", "1", "1", "1", "1", "1", "1"}, russian,
         "Invalid file format - line 4 holds \"1.000,5\", which is no number"},
        {"two commas", {"1", "1", "1", "1,0,5", "1", "1", "1", "1", "1", "1"}, russian,
         "Invalid file format - line 5 holds \"1,0,5\", which is no number"},
    };
    for (const auto& c : cases) {
        const std::string name = folder / "density.txt";
        std::ofstream(name, std::ios::binary) << DensityText("10", c.Values);
        Integer number = 0;
        DynArray<double> values;
        EXPECT_EQ(ReadUserDensityFile(String(name), number, values, c.Settings), String(c.Message)) << c.What;
        // A refused text fills no values, so the checks below are for the accepted one.
        if (*c.Message) continue;
        ASSERT_EQ(values.Length(), 10) << c.What;
        EXPECT_EQ(values[0], 1.19);
        EXPECT_EQ(values[2], 2.5);
        EXPECT_EQ(values[3], 0.325);
        EXPECT_EQ(values[9], 0);
    }
}

// A file chosen by mistake may be as large as its disk: its values are read from its beginning,
// never the whole file. Here the ten values are followed by a terabyte of nothing (a sparse file,
// which costs the disk nothing), which no machine could hold in memory.
TEST(UserDensityFileTest, AHugeFileIsReadOnlyAsFarAsItsValues)
{
    ScratchFolder folder;
    const std::string name = folder / "density.txt";
    // The small text is written first and the file is then extended behind it.
    std::ofstream(name, std::ios::binary) << DensityText("10", Repeated("0.5", 10));
    std::error_code error;
    // 2 to the power 40 bytes is one terabyte. The error code form reports a refusal instead of
    // throwing, so the test can be skipped.
    std::filesystem::resize_file(name, std::uintmax_t{1} << 40, error);
    if (error)
        GTEST_SKIP() << "the scratch folder's file system holds no file of a terabyte: " << error.message();
    Integer number = 0;
    DynArray<double> values;
    // A reader that took in the whole file first would run out of memory here before it could
    // answer.
    EXPECT_EQ(ReadUserDensityFile(String(name), number, values, TFormatSettings::English()), String());
    EXPECT_EQ(number, 10);
}

TEST(UserDensityFileTest, InvalidDensitiesAreRefusedAndTheStoredOneKept)
{
    ScratchFolder folder;
    const std::vector<std::string> nine = Repeated("1", 9);
    auto withValue = [&](const std::string& value) {
        std::vector<std::string> values = nine;
        values.insert(values.begin() + 4, value);
        return DensityText("10", values);
    };
    const char* const invalidFile = "Invalid file format";
    const char* const invalidCount = "Invalid number of data points - Aborted";
    // Some refusals name the line and its text, others give the general message alone; comparing
    // the whole message fixes which is which.
    const struct {
        const char* What;
        std::string Text;
        const char* Message;
    } cases[] = {
        {"an empty file", "", invalidFile},
        {"a count that is no number", DensityText("ten", nine), "Invalid file format - line 1 holds \"ten\", which is no whole number"},
        {"a count with decimals", DensityText("10.0", Repeated("1", 10)),
         "Invalid file format - line 1 holds \"10.0\", which is no whole number"},
        {"9 points", DensityText("9", nine), invalidCount},
        {"4001 points", DensityText("4001", Repeated("1", 4001)), invalidCount},
        {"a negative count", DensityText("-10", nine), invalidCount},
        {"fewer values than announced", DensityText("10", nine), invalidFile},
        {"an empty line among the values", withValue(""), invalidFile},
        {"a value that is no number", withValue("one"), "Invalid file format - line 6 holds \"one\", which is no number"},
        {"a value with a decimal comma where numbers have a point", withValue("0,5"),
         "Invalid file format - line 6 holds \"0,5\", which is no number"},
        {"a value that is not a number", withValue("NaN"), "Invalid file format - line 6 holds \"NaN\", which is no number"},
        {"an infinite value", withValue("INF"), "Invalid file format - line 6 holds \"INF\", which is no number"},
        {"a value too large for a number", withValue("1E999"), "Invalid file format - line 6 holds \"1E999\", which is no number"},
        {"a negative value", withValue("-0.1"), invalidFile},
        {"all values 0", DensityText("10", Repeated("0", 10)), invalidFile},
        {"UTF-16 without its mark", WideText(DensityText("10", Repeated("1", 10)), 2, false, false),
         "Invalid file format - the file is UTF-16 text without a byte-order mark: save it as UTF-8 text"},
        {"UTF-16 big-endian without its mark", WideText(DensityText("10", Repeated("1", 10)), 2, true, false),
         "Invalid file format - the file is UTF-16 text without a byte-order mark: save it as UTF-8 text"},
        {"UTF-32 with its mark", WideText(DensityText("10", Repeated("1", 10)), 4, false, true),
         "Invalid file format - the file is UTF-32 text: save it as UTF-8 text"},
    };
    for (const auto& c : cases) {
        const std::string name = folder / "density.txt";
        std::ofstream(name, std::ios::binary) << c.Text;
        // The stored density has three values, fewer than any file may hold, so it cannot be
        // mistaken for something just read.
        Integer number = 3;
        DynArray<double> values = {0.2, 0.5, 0.3};
        // This copy shares its elements with values. Testing the sharing afterwards is stricter
        // than comparing numbers: it fails even if equal values had been written back.
        const DynArray<double> stored = values;
        EXPECT_EQ(ReadUserDensityFile(String(name), number, values, TFormatSettings::English()), String(c.Message)) << c.What;
        EXPECT_EQ(number, 3) << c.What;
        EXPECT_TRUE(values.SharesWith(stored)) << c.What;
    }
    Integer number = 3;
    DynArray<double> values = {0.2, 0.5, 0.3};
    // A file that does not exist and, on the next line, a folder given as the file are refused
    // with a message as well, without an exception.
    EXPECT_EQ(ReadUserDensityFile(String(folder / "absent.txt"), number, values, TFormatSettings::English()), String(invalidFile));
    EXPECT_EQ(ReadUserDensityFile(String(folder.Path()), number, values, TFormatSettings::English()), String(invalidFile));
    EXPECT_EQ(number, 3);
}

// ---- The Monte-Carlo run ---------------------------------------------------------------------

class MonteCarloTest : public ::testing::Test {
protected:
    // The analysed study model with its files in the scratch folder.
    TParametres Model(int simulations)
    {
        TParametres m = MonteCarloModel(simulations);
        TStatistiques& st = m.Statistiques;
        // The four names are set before the analysis, so the returned model is ready to run.
        st.FichierInput = Folder / "Statistic.in";
        st.FichierOutput = Folder / "Statistic.out";
        st.FichierInCDF = Folder / "PDF_CDF.in";
        st.FichierOutCDF = Folder / "PDF_CDF.out";
        return Analysed(m);
    }
    // Reads one of the study's files by its bare name.
    std::vector<std::string> Lines(const char* name) { return ReadCrLfLines(Folder / name); }

    ScratchFolder Folder;
};

// Mean, deviation, extremes and probability of failure recomputed from the printed samples
// equal the printed summary. The stresses have no value exactly in the simulations where the
// printed cracks meet or the printed resultant lies outside the joint, and the summary leaves
// those simulations out.
TEST_F(MonteCarloTest, PrintedSummaryFollowsFromThePrintedSamples)
{
    TParametres m = Model(300);
    TSilentLongRunHost host;
    // The run writes both the simulations and their summary; from here on the test works from the
    // printed text, apart from the counts of missing values.
    StatisticalAnalyses(m, host, TFormatSettings::English());

    const std::vector<std::string> lines = Lines("Statistic.out");
    ASSERT_EQ(lines.size(), 1u + 300 + 1 + 9);
    EXPECT_EQ(lines[0], "U/S crack (%)  D/S crack (%)  SSF peak       SSF residual   OSF toward U/S "
                        "OSF toward D/S Uplifting SF   Nor max stress Nor min stress Resultant (%)  "
                        "Final uplift   ");
    EXPECT_EQ(lines[301], "");
    // One list for each result, counted from 0 here, while the results themselves count from 1.
    std::vector<std::vector<double>> samples(11);
    for (size_t i = 1; i <= 306; ++i) {
        if (i == 301)
            continue;
        EXPECT_EQ(MisshapenNumbers(lines[i], 15, 8), std::vector<std::string>{}) << lines[i];
    }
    int withoutStresses = 0;
    for (int i = 1; i <= 300; ++i) {
        const std::vector<double> row = Columns(lines[i], 15);
        // The cracks are percentages of the joint from either face, so 60 and 40 meet and leave
        // nothing to carry a stress. The resultant is a percentage too and has to lie from 0 to
        // 100.
        const bool carries = row[0] + row[1] < 100 && row[9] >= 0 && row[9] <= 100;
        for (size_t q = 0; q < 11; ++q) {
            // Positions 7 and 8 are the results 8 and 9, the stresses. The comparison works both
            // ways: a mark where the joint carries fails, and so does a number where it does not.
            EXPECT_EQ(std::isnan(row[q]), !carries && (q == 7 || q == 8)) << "simulation " << i << ", result " << q + 1;
            // One NaN would turn every sum over the column into NaN.
            if (!std::isnan(row[q]))
                samples[q].push_back(row[q]);
        }
        withoutStresses += carries ? 0 : 1;
    }
    // Without such a simulation the test would say nothing about missing values.
    EXPECT_GT(withoutStresses, 0);   // the joint of the request cracks through now and then
    EXPECT_EQ(m.StatResult.withoutValue[StatIndex(StatResults, 8)], withoutStresses);
    EXPECT_EQ(m.StatResult.withoutValue[StatIndex(StatResults, 9)], withoutStresses);
    EXPECT_EQ(m.StatResult.withoutValue[StatIndex(StatResults, 1)], 0);
    const std::vector<double> mean = Columns(lines[302], 15), deviation = Columns(lines[303], 15),
                              minimum = Columns(lines[304], 15), maximum = Columns(lines[305], 15),
                              failure = Columns(lines[306], 15);
    int failing = 0;
    for (size_t i = 0; i < 11; ++i) {
        const std::vector<double>& v = samples[i];
        // The printed samples are rounded to eight or nine digits, so the recomputed figures are
        // off in proportion to the largest magnitude in the column.
        const double scale = std::max(std::fabs(*std::min_element(v.begin(), v.end())),
                                      std::fabs(*std::max_element(v.begin(), v.end())));
        // The floor of 1e-300 keeps the tolerance above 0 for a column of zeros.
        const double tolerance = 2e-8 * std::max(scale, 1e-300);
        // This m is the mean of the column and hides the model of the same name inside the loop.
        const double m = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
        double squares = 0;
        for (double x : v)
            squares += (x - m) * (x - m);
        EXPECT_NEAR(mean[i], m, tolerance) << "result " << i + 1;
        EXPECT_NEAR(deviation[i], std::sqrt(squares / v.size()), tolerance) << "result " << i + 1;
        // An extreme is one of the printed values and is printed in the same way, so no tolerance
        // is needed.
        EXPECT_EQ(minimum[i], *std::min_element(v.begin(), v.end())) << "result " << i + 1;
        EXPECT_EQ(maximum[i], *std::max_element(v.begin(), v.end())) << "result " << i + 1;
        const int q = static_cast<int>(i) + 1;
        const auto failed = std::count_if(v.begin(), v.end(), [q](double x) {
            // The same rule as in the test of ProbabilityOfFailure: a full crack for results 1 and
            // 2, a factor below 1 up to result 7, nothing after that.
            return q <= 2 ? std::fabs(x) == 100 : q <= 7 && x < 1;
        });
        const double pf = static_cast<double>(failed) / v.size();
        EXPECT_NEAR(failure[i], pf, 1e-9) << "result " << i + 1;
        failing += static_cast<int>(failed);
        // Standard error, 95 % interval and reliability index of the printed Pf over 300.
        auto field = [&](int line) { return lines[static_cast<size_t>(line)].substr(i * 15, 15); };
        // Stresses, the resultant and the uplift have no failure, so their last four lines hold
        // the mark.
        if (q > 7) {
            for (int line = 307; line <= 310; ++line)
                EXPECT_EQ(field(line), "             - ") << "result " << q;
            continue;
        }
        const double se = std::sqrt(pf * (1 - pf) / v.size());
        // Without a failure the standard error is 0, and the added 1e-300 keeps the tolerance
        // positive.
        EXPECT_NEAR(std::stod(field(307)), se, 1e-8 * se + 1e-300) << "result " << q;
        const double lower = failed == 0 ? 0 : std::max(pf - 1.959963984540054 * se, 0.0);
        // 0.01 is 3 / 300. This holds because only the stresses lose simulations, so each column
        // that gets here has all 300 values.
        const double upper = failed == 0 ? 0.01 : std::min(pf + 1.959963984540054 * se, 1.0);
        EXPECT_NEAR(std::stod(field(308)), lower, 1e-8) << "result " << q;
        EXPECT_NEAR(std::stod(field(309)), upper, 1e-8) << "result " << q;
        // The index is turned back into a probability, 0.5 erfc(beta / sqrt 2), and compared with
        // Pf, which checks it without calling the quantile function under test.
        if (failed == 0)
            EXPECT_EQ(field(310), "             - ") << "result " << q;   // beta would be infinite
        else
            EXPECT_NEAR(0.5 * std::erfc(std::stod(field(310)) / std::numbers::sqrt2), pf, 1e-8) << "result " << q;
    }
    // A model in which nothing ever failed would pass the loop above without testing the interval
    // or the index.
    EXPECT_GT(failing, 0);                   // the request makes the joint fail now and then
    EXPECT_GT(deviation[0] + deviation[7], 0);  // and crack now and then
}

TEST_F(MonteCarloTest, DrawsStayWithinTheirBounds)
{
    TParametres m = Model(200);
    TSilentLongRunHost host;
    StatisticalAnalyses(m, host, TFormatSettings::English());
    const std::vector<std::string> lines = Lines("Statistic.in");
    // The inputs have no summary, so the file ends with the last simulation.
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines[0], "ft             c (peak)       Norm. U/S res. Peak Hor. Acc. ");
    // The bounds of the four rows of the model, in the order of the heading.
    const double low[] = {400, 300, 150, 0.05}, high[] = {1200, 700, 158, 0.35};
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<double> row = Columns(lines[i], 15);
        for (size_t r = 0; r < 4; ++r) {
            // The file holds rounded numbers, so a draw close to a bound may print slightly beyond
            // it; at 400 the allowance is 4e-6.
            EXPECT_GE(row[r], low[r] * (1 - 1e-8));
            EXPECT_LE(row[r], high[r] * (1 + 1e-8));
        }
    }
    // The whole run is one entry in the host's list, not one for each simulation.
    EXPECT_EQ(host.Entries, std::vector<String>{"Monte-Carlo simulation"});
    EXPECT_EQ(host.PercentDone, 100);
}

TEST_F(MonteCarloTest, DensityFilesHaveOneLinePerClassBound)
{
    TParametres m = Model(100);
    TSilentLongRunHost host;
    StatisticalAnalyses(m, host, TFormatSettings::English());
    const std::vector<std::string> in = Lines("PDF_CDF.in"), out = Lines("PDF_CDF.out");
    // A heading and 51 bounds, which enclose 50 classes.
    ASSERT_EQ(in.size(), 52u);
    ASSERT_EQ(out.size(), 52u);
    EXPECT_EQ(in[0], "ft         PDF      CDF      c(peak)    PDF      CDF      "
                     "Norm. res. PDF      CDF      P. Hor Acc PDF      CDF      ");
    EXPECT_EQ(out[0], "U/S crack  PDF    CDF    D/S crack  PDF    CDF    SSF (peak) PDF     CDF     "
                      "SSF (res.) PDF     CDF     OSF ->U/S  PDF     CDF     OSF ->D/S  PDF     CDF     "
                      "Uplift SF  PDF     CDF     max comp.  PDF     CDF     Max tens.  PDF     CDF     "
                      "Resultant  PDF     CDF     F. Uplift  PDF     CDF     ");
    // A result takes 26 characters, its value in 10 and two numbers of 7 with a blank before each.
    // An input takes 28, with two numbers of 8, so its cumulated share begins at position 20 of
    // its group.
    EXPECT_EQ(out[51].size(), 11u * 26);
    EXPECT_EQ(in[51].size(), 4u * 28);
    // The cumulative probability of every drawn input reaches 1 at its largest value.
    for (size_t r = 0; r < 4; ++r)
        EXPECT_NEAR(std::stod(in[51].substr(r * 28 + 20, 8)), 1.0, 2e-6);
}

// Each simulation draws every selected row once, in row order, from the process-wide
// sequence; a log-normal row draws the logarithm.
TEST_F(MonteCarloTest, DrawOrder)
{
    TParametres m = Model(3);
    // The seed is set after the model is built and just before the run, so the draws of the run
    // are the first ones from it.
    RandSeed = 4321;
    TSilentLongRunHost host;
    StatisticalAnalyses(m, host, TFormatSettings::English());
    const std::vector<std::string> lines = Lines("Statistic.in");

    const TStatistiques& st = m.Statistiques;
    // The four generators are set up as the selected rows ask for, then drawn from the same seed,
    // and have to give the values in the file.
    TRandGen normal(nullptr), uniform(nullptr), logNormal(nullptr), acceleration(nullptr);
    // The resolution has to be the one the run uses, or the same random number leads to another
    // value.
    for (TRandGen* g : {&normal, &uniform, &logNormal, &acceleration})
        g->SetResolution(1000);
    normal.SetLowBorder(400);
    normal.SetHighBorder(1200);
    normal.NormalDistri(800, 150);
    uniform.SetLowBorder(300);
    uniform.SetHighBorder(700);
    uniform.UniformDistri();
    // For a level with mean 154 and deviation 1.5 the logarithm has the variance ln(1 + (1.5 /
    // 154)^2), so s is about 0.00974. Its mean is ln 154 - s^2 / 2, which brings the mean of the
    // level itself back to 154.
    const double s = std::sqrt(std::log(1.5 * 1.5 / (154.0 * 154.0) + 1));
    logNormal.SetLowBorder(std::log(150.0));
    logNormal.SetHighBorder(std::log(158.0));
    logNormal.NormalDistri(std::log(154.0) - s * s / 2, s);
    acceleration.SetLowBorder(0.05);
    acceleration.SetHighBorder(0.35);
    acceleration.NormalDistri(0.2, 0.05);
    // The bounds of the acceleration are typed in above; this makes sure that they still belong to
    // that row of the model.
    ASSERT_EQ(st.Minimum[7], 0.05);
    // Seeded again, so the reference draws start where the run started.
    RandSeed = 4321;
    for (int o = 1; o <= 3; ++o) {
        // The items of a braced list are evaluated from left to right, so the four draws happen in
        // row order. As arguments of a function call their order would be open, and the values
        // could go to the wrong rows.
        const double expected[] = {normal.Random(), uniform.Random(), std::exp(logNormal.Random()),
                                   acceleration.Random()};
        const std::vector<double> row = Columns(lines[o], 15);
        for (size_t r = 0; r < 4; ++r)
            EXPECT_NEAR(row[r], expected[r], 1e-8 * expected[r]) << o << " " << r;
    }
}

TEST_F(MonteCarloTest, InputsAndJointResultsAfterTheRunAreThoseBeforeIt)
{
    TParametres m = Model(50);
    // This copy keeps the histograms as they were, for the pointer comparison at the end.
    const TParametres before = m;
    const auto inputs = StoredInputs(m);
    // All eleven results in six load cases at joint 3, since a run overwrites the results of the
    // joint it simulates.
    std::vector<double> results;
    for (int c = 1; c <= 6; ++c)
        for (int q = 1; q <= 11; ++q)
            results.push_back(JointResult(m, q, c, 3));
    TSilentLongRunHost host;
    StatisticalAnalyses(m, host, TFormatSettings::English());

    auto after = StoredInputs(m);
    // Indexing a map adds an empty entry for an unknown name, so this check proves that the name
    // exists before its value is overwritten.
    EXPECT_NE(after["Statistiques.FloodIncrease"], "");
    // The drawn flood increase may stay behind after a run, so it is set back before the rest is
    // compared.
    after["Statistiques.FloodIncrease"] = inputs.at("Statistiques.FloodIncrease");
    EXPECT_EQ(after, inputs);
    std::vector<double> resultsAfter;
    for (int c = 1; c <= 6; ++c)
        for (int q = 1; q <= 11; ++q)
            resultsAfter.push_back(JointResult(m, q, c, 3));
    EXPECT_EQ(resultsAfter, results);
    // The samples were released; the statistics stay.
    for (const TVectorRef& sample : m.AnalysesStatistiques)
        EXPECT_EQ(sample, nullptr);
    // Shows that the run did store new statistics, so the unchanged inputs are not those of a run
    // that did nothing.
    EXPECT_NE(m.StatResult.histogramme[StatIndex(StatResults, 3)], before.StatResult.histogramme[StatIndex(StatResults, 3)]);
    EXPECT_TRUE(m.Donnees.Contains(daAnalysed));
}

TEST_F(MonteCarloTest, AStoppedRunSummarisesTheSimulationsDone)
{
    TParametres m = Model(1000);
    const auto inputs = StoredInputs(m);
    // This host ends the run after seven steps of the thousand asked for.
    StoppingHost host(7);
    StatisticalAnalyses(m, host, TFormatSettings::English());
    EXPECT_EQ(host.Steps, 7);
    const std::vector<std::string> lines = Lines("Statistic.out");
    // The file has the usual layout with seven simulations in place of a thousand; no lines are
    // reserved for those not run.
    ASSERT_EQ(lines.size(), 1u + 7 + 1 + 9);
    // Recomputes the mean of result 3, the third column, from the seven printed values. Dividing
    // by 1000 would give far less.
    double sum = 0;
    for (int i = 1; i <= 7; ++i)
        sum += Columns(lines[i], 15)[2];
    EXPECT_NEAR(m.StatResult.moyenne[StatIndex(StatResults, 3)], sum / 7, 1e-7 * std::fabs(sum));
    auto after = StoredInputs(m);
    after["Statistiques.FloodIncrease"] = inputs.at("Statistiques.FloodIncrease");
    // Stopping early still puts the inputs back.
    EXPECT_EQ(after, inputs);
    EXPECT_EQ(host.Entries, std::vector<String>{"Monte-Carlo simulation"});
    // Seven of a thousand is 0.7 percent, which has reached the host as 1.
    EXPECT_EQ(host.PercentDone, 1);
}

// A run that fails puts the inputs and the statistics back and keeps the analysis: the output
// joint's results are the analysis's again.
TEST_F(MonteCarloTest, AFailedRunPutsTheInputsBack)
{
    TParametres m = Model(1000);
    const auto inputs = StoredInputs(m);
    // The dump holds the statistics as well as the analysis, so one comparison of texts covers
    // both.
    const std::string results = ResultsOf(m);
    // This host throws from inside the run, at a point where drawn values stand in the model.
    FailingHost host(5);
    EXPECT_THROW(StatisticalAnalyses(m, host), std::runtime_error);
    auto after = StoredInputs(m);
    after["Statistiques.FloodIncrease"] = inputs.at("Statistiques.FloodIncrease");
    EXPECT_EQ(after, inputs);
    EXPECT_TRUE(m.Donnees.Contains(daAnalysed));
    EXPECT_EQ(ResultsOf(m), results);
    for (const TVectorRef& sample : m.AnalysesStatistiques)
        EXPECT_EQ(sample, nullptr);
    // A run that fails leaves no entry, unlike one that is finished or stopped.
    EXPECT_TRUE(host.Entries.empty());
    EXPECT_FALSE(std::filesystem::exists(Folder / "Statistic.out"));
}

TEST_F(MonteCarloTest, OneSimulationAtLeast)
{
    // A request for 0 or for -3 simulations runs one, as a request for 1 does.
    for (int n : {1, 0, -3}) {
        TParametres m = Model(n);
        TSilentLongRunHost host;
        StatisticalAnalyses(m, host, TFormatSettings::English());
        const std::vector<std::string> lines = Lines("Statistic.out");
        ASSERT_EQ(lines.size(), 1u + 1 + 1 + 9) << n;
        EXPECT_EQ(lines[3], lines[1]) << n;   // the mean is the value
        // No deviation; none at all where the value does not exist (the stresses of a joint
        // that carries none).
        const std::vector<double> value = Columns(lines[1], 15), deviation = Columns(lines[4], 15);
        for (size_t q = 0; q < 11; ++q) {
            // The single simulation decides whether the stresses have values, so both outcomes
            // have to be accepted.
            if (std::isnan(value[q]))
                EXPECT_TRUE(std::isnan(deviation[q])) << n << ", result " << q + 1;
            else
                EXPECT_EQ(deviation[q], 0) << n << ", result " << q + 1;
        }
        EXPECT_EQ(host.PercentDone, 100);
    }
}

TEST_F(MonteCarloTest, ARunRepeatsFromTheSameSeed)
{
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run) {
        // The model is built anew for each round, so the second run cannot take anything from the
        // first; nothing here sets RandSeed directly.
        TParametres m = Model(100);
        TSilentLongRunHost host;
        StatisticalAnalyses(m, host, TFormatSettings::English());
        std::vector<std::string> files;
        // The bytes of all four files are compared, which also covers line ends and blanks.
        for (const char* name : {"Statistic.in", "Statistic.out", "PDF_CDF.in", "PDF_CDF.out"})
            files.push_back(ReadBytes(Folder / name));
        // The first round provides what the second is compared with.
        if (run == 0)
            first = files;
        else
            EXPECT_EQ(files, first);
    }
}

TEST_F(MonteCarloTest, StrengthsAloneReanalyseTheJointWithItsCracks)
{
    TParametres m = Model(40);
    TStatistiques& st = m.Statistiques;
    // With the cohesion as the one drawn row, neither loads nor levels change, so the cracks have
    // no reason to.
    for (int r = 1; r <= NRandomVariables; ++r)
        st.Selection[r] = false;
    st.Selection[2] = true;  // peak cohesion
    st.Combination = 1;
    // Taken from the analysis before the run: load case 1, which is combination 1, at joint 3.
    const double crack = JointResult(m, 1, 1, 3), position = JointResult(m, 10, 1, 3);
    TSilentLongRunHost host;
    StatisticalAnalyses(m, host, TFormatSettings::English());
    const std::vector<std::string> lines = Lines("Statistic.out");
    std::set<double> peakFactors;
    for (int i = 1; i <= 40; ++i) {
        const std::vector<double> row = Columns(lines[i], 15);
        // Each simulation has to repeat the crack and the position of the analysis, while the
        // sliding factor follows the drawn cohesion.
        EXPECT_EQ(row[0], crack);
        EXPECT_NEAR(row[9], position, 1e-7 * std::fabs(position));
        peakFactors.insert(row[2]);
    }
    // A set drops repeated values, so more than 30 different factors in 40 simulations show that
    // the draws reach the analysis.
    EXPECT_GT(peakFactors.size(), 30u);
}

// Seismic #1: the safety factors are those of the stability case, the cracks and stresses
// those of the stress case.
TEST_F(MonteCarloTest, SeismicCombinationsRecordTheirStabilityCaseFactors)
{
    TParametres m = Model(30);
    TStatistiques& st = m.Statistiques;
    st.Combination = 3;
    st.Selection[4] = false;  // with the level and the acceleration, the combination is re-run
    std::vector<double> stability, stress, tension;
    // The host calls this once for each simulation, while the model still holds its results. The
    // values are copied there because the run puts the model back afterwards.
    ObservingHost host([&] {
        stability.push_back(m.Joint.SafetyFactor.Sliding.Peak[4][3]);
        stress.push_back(m.Joint.SafetyFactor.Sliding.Peak[3][3]);
        // Result 9 is the larger of the normal stresses at the two faces of the joint in the
        // stress case.
        tension.push_back(MaxDouble(m.Joint.Stress.normal.Up[3][3], m.Joint.Stress.normal.Down[3][3]));
    });
    StatisticalAnalyses(m, host, TFormatSettings::English());
    const std::vector<std::string> lines = Lines("Statistic.out");
    // One observation for each simulation; with fewer, the indexing below would read past the end.
    ASSERT_EQ(stability.size(), 30u);
    for (size_t i = 0; i < 30; ++i) {
        const std::vector<double> row = Columns(lines[i + 1], 15);
        EXPECT_NEAR(row[2], stability[i], 1e-8 * stability[i]);
        // The factors of the two cases have to differ by more than 0.1 percent, or agreeing with
        // the right one would prove nothing.
        EXPECT_GT(std::fabs(row[2] - stress[i]), 1e-3 * stress[i]);
        EXPECT_NEAR(row[8], tension[i], 1e-7 * std::fabs(tension[i]));  // 8 digits when negative
    }
}

// What a drawn value sets in the model, by quantity code; the model is whole again after
// the run.
TEST_F(MonteCarloTest, EachCodePutsItsDrawnValueIntoTheModel)
{
    // The friction rows draw a tangent, while the model stores the angle in degrees: 0.8 becomes
    // atan(0.8) = 38.66.
    const double degrees = 180 / std::numbers::pi;
    // Each case names a code, the bounds to draw from, where the value should arrive in the model
    // and what it should be there. For code 13 the force (60, -80) has the size 100, so a drawn 50
    // gives the vertical part -40. For code 14 a drawn 0.1 halves the peak of 0.2, and the
    // spectral 0.3 becomes 0.15.
    const struct {
        Word Code;
        double Low, High;
        double (*Field)(const TParametres&);
        double (*Expected)(double v, double degrees);
    } cases[] = {
        {1, 400, 1200, [](const TParametres& m) { return m.JointMaterials[1].ft; }, [](double v, double) { return v; }},
        {2, 300, 700,
         [](const TParametres& m) { return m.JointMaterials[1].peak.c; }, [](double v, double) { return v; }},
        {3, 50, 150, [](const TParametres& m) { return m.JointMaterials[1].residual.c; },
         [](double v, double) { return v; }},
        {4, 0.8, 1.2, [](const TParametres& m) { return m.JointMaterials[1].peak.angle; },
         [](double v, double d) { return std::atan(v) * d; }},
        {5, 0.6, 0.9, [](const TParametres& m) { return m.JointMaterials[1].residual.angle; },
         [](double v, double d) { return std::atan(v) * d; }},
        {6, 150, 158, [](const TParametres& m) { return m.Reservoir.NormalUp; }, [](double v, double) { return v; }},
        {7, 1, 3,
         [](const TParametres& m) { return m.Statistiques.FloodIncrease; }, [](double v, double) { return v; }},
        {8, 105, 115, [](const TParametres& m) { return m.Reservoir.Sediment; }, [](double v, double) { return v; }},
        {9, 8, 12, [](const TParametres& m) { return m.Reservoir.SedWeight; }, [](double v, double) { return v; }},
        {10, 0.3, 0.9,
         [](const TParametres& m) { return m.Drainage.effectiveness; }, [](double v, double) { return v; }},
        {11, 10, 30, [](const TParametres& m) { return m.DebrisFlottant.Force; }, [](double v, double) { return v; }},
        {12, 30, 70, [](const TParametres& m) { return m.Reservoir.IceLoad; }, [](double v, double) { return v; }},
        // The last force (60, -80) keeps its direction.
        {13, 50, 150, [](const TParametres& m) { return m.Force.Elem[1].VertForce; },
         [](double v, double) { return v * -0.8; }},
        // The other accelerations follow the peak horizontal one (0.2): sustained spectral 0.3.
        {14, 0.1, 0.3, [](const TParametres& m) { return m.Acc.Sust.spectral; },
         [](double v, double) { return v * 0.3 / 0.2; }},
    };
    for (const auto& c : cases) {
        TParametres m = Model(5);
        TStatistiques& st = m.Statistiques;
        // Row 1 is left as the one drawn row, so nothing else can change the field under test.
        for (int r = 1; r <= NRandomVariables; ++r)
            st.Selection[r] = false;
        st.Selection[1] = true;
        st.NumeroParametre[1] = c.Code;
        st.Distribution[1] = 0;
        st.Minimum[1] = c.Low;
        st.Maximum[1] = c.High;
        const double before = c.Field(m);
        std::vector<double> drawn, set;
        // Reads the newest element of the sample and the model field side by side. The index is
        // the number of values seen so far plus one, so it relies on one call for each simulation,
        // in order.
        ObservingHost host([&] {
            const TVector& sample = *m.AnalysesStatistiques[StatIndex(StatInputs, 1)];
            drawn.push_back(sample.GetVal(static_cast<int>(drawn.size()) + 1));
            set.push_back(c.Field(m));
        });
        StatisticalAnalyses(m, host, TFormatSettings::English());
        // Shows that the observer ran for each of the five simulations before the values are
        // compared.
        ASSERT_EQ(drawn.size(), 5u) << c.Code;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_GE(drawn[i], c.Low) << c.Code;
            // The upper bound itself is not drawn.
            EXPECT_LT(drawn[i], c.High) << c.Code;
            EXPECT_DOUBLE_EQ(set[i], c.Expected(drawn[i], degrees)) << c.Code;
        }
        // The flood increase keeps its last drawn value.
        EXPECT_EQ(c.Field(m), c.Code == 7 ? set.back() : before) << c.Code;
    }
}

// The flood combination: a drawn flood increase raises the flood level above the normal
// level by the drawn value in every simulation; other reservoir quantities leave the flood
// levels of the model as they are.
TEST_F(MonteCarloTest, FloodLevelsOfTheFloodCombination)
{
    // The two rounds differ in whether the flood increase is a drawn row; the silt elevation is
    // drawn in both.
    for (const bool increase : {true, false}) {
        TParametres m = Model(20);
        TStatistiques& st = m.Statistiques;
        for (int r = 1; r <= NRandomVariables; ++r)
            st.Selection[r] = false;
        st.Combination = 2;
        // In the round that does not draw it, this value has to come through untouched and must
        // not raise the flood level.
        st.FloodIncrease = 0.5;  // left by an earlier run
        st.Selection[3] = true;
        st.NumeroParametre[3] = 8;  // silt elevation
        st.Distribution[3] = 0;
        st.Minimum[3] = 105;
        st.Maximum[3] = 115;
        // Adds a second drawn row with increases from 1 to 4, which puts the flood level between
        // 156 and 159.
        if (increase) {
            st.Selection[6] = true;
            st.NumeroParametre[6] = 7;
            st.Distribution[6] = 0;
            st.Minimum[6] = 1;
            st.Maximum[6] = 4;
        }
        std::vector<double> up, down, increases;
        // The levels are read during the simulations, because the run puts the model's own levels
        // back at the end.
        ObservingHost host([&] {
            up.push_back(m.Reservoir.FloodUp);
            down.push_back(m.Reservoir.FloodDn);
            increases.push_back(m.Statistiques.FloodIncrease);
        });
        StatisticalAnalyses(m, host, TFormatSettings::English());
        // A refused request would also leave the lists empty; checking the warnings first shows
        // the reason.
        ASSERT_EQ(host.Warnings, std::vector<String>{});
        ASSERT_EQ(up.size(), 20u);
        for (size_t i = 0; i < up.size(); ++i) {
            if (increase) {
                // From the normal level 155 by the increase; above the crest at 160 the
                // tailwater, 109 in the model, rises by the whole overtopping depth.
                EXPECT_GE(increases[i], 1);
                // A drawn increase of 2 gives the level 157. That is below the crest, so the
                // overtopping depth is 0 and the tailwater stays at 109.
                EXPECT_DOUBLE_EQ(up[i], 155 + increases[i]);
                EXPECT_DOUBLE_EQ(down[i], 109 + std::max(up[i] - 160, 0.0));
            } else {
                // Without the drawn row the levels are those of the model in each simulation, not
                // 155 + 0.5.
                EXPECT_EQ(up[i], 159);
                EXPECT_EQ(down[i], 109);
                EXPECT_EQ(increases[i], 0.5);
            }
        }
        // Restored in both rounds; the increase alone may keep its last drawn value.
        EXPECT_EQ(m.Reservoir.FloodUp, 159);
        EXPECT_EQ(m.Reservoir.FloodDn, 109);
        EXPECT_EQ(m.Statistiques.FloodIncrease, increase ? increases.back() : 0.5);
    }
}

TEST_F(MonteCarloTest, NamesAreRelativeToTheCurrentFolder)
{
    TParametres m = Model(5);
    m.Statistiques.FichierOutput = "Statistic.out";
    // The other names are full paths; switching those files off leaves the one with the bare name.
    m.Statistiques.SauverParametres = m.Statistiques.SauverInputCDF = m.Statistiques.SauverOutPutCDF = false;
    const String current = GetCurrentDir();
    // The current folder belongs to the whole process. If it could not be changed, the run would
    // write into whatever folder the tests were started from, so the test stops here.
    ASSERT_TRUE(SetCurrentDir(Folder.Path()));
    TSilentLongRunHost host;
    StatisticalAnalyses(m, host, TFormatSettings::English());
    // Put back before the check, so that later tests find the folder they expect.
    SetCurrentDir(current);
    EXPECT_EQ(Lines("Statistic.out").size(), 1u + 5 + 1 + 9);
}

TEST_F(MonteCarloTest, RequestsThatCannotRunChangeNothing)
{
    // Each change spoils a request that would otherwise run. The message is a part of the warning
    // and may stand anywhere in it.
    const struct {
        void (*Change)(TParametres&);
        const char* Message;
    } cases[] = {
        {[](TParametres& m) { m.Statistiques.OutputJoint = 11; }, "the output joint does not exist."},
        {[](TParametres& m) { m.Statistiques.Combination = 4; }, "the load combination is none of"},
        {[](TParametres& m) { m.Statistiques.nPoints = 0; }, "the PDF and CDF need at least one interval."},
        {[](TParametres& m) { m.Statistiques.Deviation[1] = 0; }, "\"Tensile strength (ft)\" has a normal distribution"},
        {[](TParametres& m) { m.Statistiques.Minimum[4] = 0; }, "\"Normal U/S reservoir elev\" has a log-normal distribution"},
        {[](TParametres& m) { m.Statistiques.Minimum[2] = 800; }, "\"Cohesion (peak)\" has a lower bound above"},
        // Bounds hundreds of deviations from the mean: no probability between them.
        {[](TParametres& m) { m.Statistiques.Moyenne[1] = 100000; }, "\"Tensile strength (ft)\" has a density of 0 between its bounds"},
        {[](TParametres& m) { m.Statistiques.Moyenne[4] = 1000; }, "\"Normal U/S reservoir elev\" has a density of 0 between its bounds"},
        {[](TParametres& m) { m.Acc.Peak.horizontal = 0; }, "\"Hor. peak ground acceler.\" changes the peak horizontal ground acceleration"},
        {[](TParametres& m) {
             // Twenty points are announced and two given, so a draw would read past the end of the
             // array.
             m.Statistiques.Distribution[2] = 3;
             m.UserDefinedPDF.number[2] = 20;
             m.UserDefinedPDF.elem[2] = {0.5, 1};
         },
         "\"Cohesion (peak)\" has a user defined density with fewer points"},
        {[](TParametres& m) {
             m.Statistiques.Distribution[2] = 3;
             m.UserDefinedPDF.number[2] = 0;
             m.UserDefinedPDF.elem[2] = {};
         },
         "\"Cohesion (peak)\" has a user defined density without a value above 0"},
        {[](TParametres& m) {
             // The number and the values agree, but with a total of 0 there is nothing to draw
             // from.
             m.Statistiques.Distribution[2] = 3;
             m.UserDefinedPDF.number[2] = 3;
             m.UserDefinedPDF.elem[2] = {0, 0, 0};
         },
         "\"Cohesion (peak)\" has a user defined density without a value above 0"},
        {[](TParametres& m) {
             // The total is above 0 here, so a test of the sum alone would let the negative value
             // through.
             m.Statistiques.Distribution[2] = 3;
             m.UserDefinedPDF.number[2] = 3;
             m.UserDefinedPDF.elem[2] = {0.5, -0.1, 1};
         },
         "\"Cohesion (peak)\" has a user defined density without a value above 0, or with a value below 0"},
        {[](TParametres& m) {
             // NaN compares false with everything, so a test for values below 0 does not catch it.
             m.Statistiques.Distribution[2] = 3;
             m.UserDefinedPDF.number[2] = 3;
             m.UserDefinedPDF.elem[2] = {0.5, std::numeric_limits<double>::quiet_NaN(), 1};
         },
         "\"Cohesion (peak)\" has a user defined density without a value above 0, or with a value below 0 or not a number."},
        // 4 inputs and 11 results of 2^31 - 1 simulations: 15 x 16 GiB, more than any machine
        // running the tests has.
        {[](TParametres& m) { m.Statistiques.NombreAnalyses = INT_MAX; },
         "the 2147483647 values of each of its 15 samples need 245760 MB of memory, and "},
        {[](TParametres& m) {
             // A drawn value changes the size of the force and keeps its direction, and a force of
             // 0 has no direction.
             m.Statistiques.NumeroParametre[2] = 13;
             m.Force.Elem[1] = {4, 158, 0, 0};
         },
         "\"Last applied force\" changes the last applied force, which is 0"},
        // A level drawn out of the bounds of every level, at either end of its row's range.
        {[](TParametres& m) { m.Statistiques.Maximum[4] = 1e308; },
         "\"Normal U/S reservoir elev\" draws a value out of bounds: Reservoir operating level: Upstream elevation = 1E308 m is not between "
         "-1000000 and 1000000 m."},
        {[](TParametres& m) {
             // The upper bound stays in range, so the lower bound has to be checked as well.
             m.Statistiques.NumeroParametre[2] = 7;
             m.Statistiques.Minimum[2] = -3e6;
         },
         "\"U/S Res. increase (Flood)\" draws a value out of bounds: Monte-Carlo simulations: flood level increase = -3000000 m is not "
         "between -1000000 and 1000000 m."},
        {[](TParametres& m) {
             m.Statistiques.NumeroParametre[2] = 8;
             m.Statistiques.Maximum[2] = 2e6;
         },
         "\"Silt Elevation\" draws a value out of bounds: Silt: Elevation = 2000000 m"},
    };
    for (const auto& c : cases) {
        TParametres m = Model(10);
        c.Change(m);
        // Taken after the change, so the comparison shows that the refusal leaves even the faulty
        // request as it was entered.
        const auto inputs = StoredInputs(m);
        TSilentLongRunHost host;
        EXPECT_FALSE(StatisticalAnalyses(m, host)) << c.Message;
        // The next lines read the first warning, so the test stops if there is none; more than one
        // is a failure too.
        ASSERT_EQ(host.Warnings.size(), 1u) << c.Message;
        EXPECT_NE(host.Warnings[0].ToUtf8().find(c.Message), std::string::npos) << host.Warnings[0].ToUtf8();
        // Searching backwards from position 0 can match at the start alone, so this tests the
        // beginning of the text.
        EXPECT_EQ(host.Warnings[0].ToUtf8().rfind("Probabilistic analysis not run: ", 0), 0u);
        EXPECT_EQ(StoredInputs(m), inputs);
        // The refusal comes before the long run begins, so the host has no entry and no samples
        // are allocated.
        EXPECT_TRUE(host.Entries.empty());
        EXPECT_FALSE(std::filesystem::exists(Folder / "Statistic.out"));
        for (const TVectorRef& sample : m.AnalysesStatistiques)
            EXPECT_EQ(sample, nullptr) << c.Message;
    }
}

// Simulations whose results are no numbers (the last applied force drawn about 1.7e308 kN) end
// the run at the first one, on one thread as on several, naming the simulation and the result;
// drawn ice loads of about 1e307 kN/m, whose sum is no number, end it before the statistics. No
// file is written and the inputs are put back.
TEST_F(MonteCarloTest, ValuesThatAreNotNumbersEndTheRun)
{
    // The largest double is about 1.8e308, so a force of 1.7e308 overflows in the first
    // calculation that enlarges it. An ice load of 1e307 passes through each simulation, but 600
    // of them add up to about 6e309.
    const struct {
        Word Code;
        double Low, High;
        const char* Message;
    } cases[] = {{13, 1.7e308, 1.75e308, "Probabilistic analysis stopped at simulation 1: joint 3: the "},
                 {12, 1e307, 1.5e307,
                  "Probabilistic analysis stopped: the values of the simulations are too large for their statistics."}};
    for (const auto& c : cases)
        for (int threads : {1, 3}) {
            TParametres m = Model(600);
            TStatistiques& st = m.Statistiques;
            st.NumeroParametre[2] = c.Code;
            st.Minimum[2] = c.Low;
            st.Maximum[2] = c.High;
            const auto inputs = StoredInputs(m);
            const std::string results = ResultsOf(m);
            TSilentLongRunHost host;
            // With several threads a later simulation may fail first in time; the message still
            // has to name simulation 1.
            host.Threads = threads;
            // A try block instead of EXPECT_THROW, because the text of the exception is examined
            // too.
            try {
                StatisticalAnalyses(m, host, TFormatSettings::English());
                // Reached if the run returns normally, which is the failure this test looks for.
                ADD_FAILURE() << threads << " threads: the run ended";
            } catch (const EAnalysisRefused& e) {
                const std::string message = e.Message().ToUtf8();
                EXPECT_TRUE(message.starts_with(c.Message)) << message;
            }
            auto after = StoredInputs(m);
            after["Statistiques.FloodIncrease"] = inputs.at("Statistiques.FloodIncrease");
            EXPECT_EQ(after, inputs) << threads;
            EXPECT_TRUE(m.Donnees.Contains(daAnalysed)) << threads;
            // The joint's results and the earlier statistics have to be the same as before, down
            // to the last digit.
            EXPECT_EQ(ResultsOf(m), results) << threads;
            EXPECT_TRUE(host.Entries.empty()) << threads;
            // The second case fails after all simulations are done, so this also shows that no
            // file is written before the statistics are known to exist.
            for (const char* name : {"Statistic.in", "Statistic.out", "PDF_CDF.in", "PDF_CDF.out"})
                EXPECT_FALSE(std::filesystem::exists(Folder / name)) << name;
        }
}

} // namespace
