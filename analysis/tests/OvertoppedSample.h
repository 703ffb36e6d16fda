#pragma once
// The sample model as the program reads its file, and the same dam with its reservoir 5 m over
// the crest (160 m): a normal level of 165.3 m, at which the usual case cracks the base 70 %, and
// a flood level of 165.4 m, the flood case starting from that crack.
#include <string>

#include "engine/Fichier.h"

inline TParametres SampleFromFile()
{
    TDamFileHostHeadless host;
    LectureFichier1_0(host, String(std::string(ANALYSIS_TEST_DATA) + "/sample.dam"));
    return host.Model;
}

inline TParametres OvertoppedSample()
{
    TParametres model = SampleFromFile();
    model.Reservoir.NormalUp = 165.3;
    model.Reservoir.FloodUp = 165.4;
    return model;
}

// The overtopped sample with both studies on Flood, writing no file: 1000 simulations drawing
// the sample's five quantities, and the flood level from 159 m to 165.4 m in 0.05 m steps.
inline TParametres OvertoppedSampleWithFloodStudies()
{
    TParametres model = OvertoppedSample();
    TStatistiques& st = model.Statistiques;
    st.Combination = 2;
    st.NombreAnalyses = 1000;
    st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
    TIncrementLoad& il = model.IncrementLoad;
    il.Combination = 2;
    il.Loading = 2;
    il.StartValue[2] = 159;
    il.EndValue[2] = 165.4;
    il.IncrementValue[2] = 0.05;
    il.SauverResultats = false;
    return model;
}
