#include "scores/WeiData.h"

wei_data wei_scores;
