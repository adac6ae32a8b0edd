// The score set of one assessment: the base score and the five subscores,
// each as a number and as its display text.
#pragma once

#include <QString>

struct wei_data {
    double SystemScore = 0;  // the base score
    QString SystemScoreS;
    double MemoryScore = 0;
    QString MemoryScoreS;
    double CpuScore = 0;
    QString CpuScoreS;
    double GraphicsScore = 0;
    QString GraphicsScoreS;
    double GamingScore = 0;
    QString GamingScoreS;
    double DiskScore = 0;
    QString DiskScoreS;
};

// The scores on show. Only GetWEIInfo writes them; the score sheet, the
// exports and the chart read them.
extern wei_data wei_scores;
