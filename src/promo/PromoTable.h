// The promotion strip's fixed table: eight texts, each advertising one of the
// maker's other products, and one (keyword, page) pair per text that leads
// from a text to its product's page. Each keyword occurs in its own text only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace promo {

struct PromoLink {
    QString keyword;  // occurs in exactly one text, case-sensitive
    QString page;     // the product's page, a path on the maker's web site
};

// Draws are whole numbers from 0 to DrawRange - 1, each equally likely.
constexpr int DrawRange = 55;

// The promotion texts, in table order.
const QStringList& Texts();

// The (keyword, page) pairs, in list order.
const QList<PromoLink>& Links();

// The index of the text that a draw shows: its remainder by the number of
// texts, so the first seven texts come 7 times in 55 and the eighth 6 times.
int TextIndexOfDraw(int drawn);

// A draw from a random generator seeded from the clock.
int DrawFromClock();

// The address opened for a pair: its page with the referrer and the version.
QString LinkAddress(const PromoLink& link);

// The addresses of every pair whose keyword occurs in `caption`, in list
// order; all of them, not just the first.
QStringList LinksFor(const QString& caption);

}  // namespace promo
