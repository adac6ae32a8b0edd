// The promotion strip's table: which text each draw shows, the keywords that
// tie each text to its product's page, and the links a caption leads to.
#include "promo/PromoTable.h"
#include "support/EnvironmentOverride.h"

#include <QTest>

class TestPromoTable : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        environment_ = std::make_unique<EnvironmentOverride>();
        environment_->set("OMBREL_WEB_SITE", QByteArray());
    }

    void cleanup() { environment_.reset(); }

    void everyDrawShowsTheTextOfItsRemainderByEight_data()
    {
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("textIndex");
        // The indexes run 0 to 7 and start again: 0..7, 8..15, ..., 48..54.
        int textIndex = 0;
        for (int drawn = 0; drawn < promo::DrawRange; ++drawn) {
            QTest::addRow("draw %d", drawn) << drawn << textIndex;
            textIndex = textIndex == 7 ? 0 : textIndex + 1;
        }
    }

    void everyDrawShowsTheTextOfItsRemainderByEight()
    {
        QFETCH(int, drawn);
        QFETCH(int, textIndex);
        QCOMPARE(promo::TextIndexOfDraw(drawn), textIndex);
    }

    void firstSevenTextsHaveSevenChancesTheEighthSix()
    {
        QCOMPARE(promo::DrawRange, 55);
        QList<int> chances(8, 0);
        for (int drawn = 0; drawn < promo::DrawRange; ++drawn)
            ++chances[promo::TextIndexOfDraw(drawn)];
        QCOMPARE(chances, (QList<int>{7, 7, 7, 7, 7, 7, 7, 6}));
    }

    void drawsFromTheClockStayInTheRange()
    {
        for (int i = 0; i < 50; ++i) {
            const int drawn = promo::DrawFromClock();
            QVERIFY2(drawn >= 0 && drawn < promo::DrawRange, qPrintable(QString::number(drawn)));
        }
    }

    void eightTextsOfTheMakersProducts()
    {
        QCOMPARE(promo::Texts().size(), 8);
        QCOMPARE(promo::Links().size(), 8);
        for (const QString& text : promo::Texts()) {
            QVERIFY2(text.contains(QStringLiteral("Ombrel ")), qPrintable(text));
            QVERIFY2(text.endsWith(QStringLiteral("click here for details.")), qPrintable(text));
        }
    }

    // Pair i belongs to text i: its keyword occurs there and in no other text.
    void everyKeywordOccursInItsOwnTextOnly()
    {
        for (qsizetype pair = 0; pair < promo::Links().size(); ++pair) {
            const QString keyword = promo::Links().at(pair).keyword;
            QList<qsizetype> textsWithKeyword;
            for (qsizetype text = 0; text < promo::Texts().size(); ++text) {
                if (promo::Texts().at(text).contains(keyword))
                    textsWithKeyword.append(text);
            }
            QCOMPARE(textsWithKeyword, QList<qsizetype>{pair});
        }
    }

    void captionLeadsToTheLinksOfEveryMatchingPair_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("links");
        const auto& texts = promo::Texts();
        const QString site = QStringLiteral("https://www.ombrel.example/");
        const QString tail = QStringLiteral("#ref=WEI&ver=7.22.06");
        const QStringList pages = {"disksweeper/", "driverkeeper/", "startuptamer/", "undeletewizard/",
                                   "registrypolish/", "batterywatch/", "keyvault/", "photoshrinker/"};
        for (int i = 0; i < 8; ++i)
            QTest::addRow("text %d", i) << texts.at(i) << QStringList{site + pages.at(i) + tail};
        QTest::newRow("two keywords, in list order whatever the caption's order")
            << "Ombrel Key Vault and Ombrel Disk Sweeper"
            << QStringList{site + "disksweeper/" + tail, site + "keyvault/" + tail};
        QTest::newRow("a keyword twice opens its page once") << "Key Vault, Key Vault"
                                                             << QStringList{site + "keyvault/" + tail};
        QTest::newRow("keywords match with their case only") << "ombrel disk sweeper and KEY VAULT" << QStringList{};
        QTest::newRow("a translated text without a keyword") << "Ein anderer Text" << QStringList{};
        QTest::newRow("empty caption") << "" << QStringList{};
    }

    void captionLeadsToTheLinksOfEveryMatchingPair()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, links);
        QCOMPARE(promo::LinksFor(caption), links);
    }

    void linksLieOnTheWebSiteTheEnvironmentNames()
    {
        environment_->set("OMBREL_WEB_SITE", "http://127.0.0.1:8080/");
        QCOMPARE(promo::LinksFor(promo::Texts().at(6)),
                 QStringList{QStringLiteral("http://127.0.0.1:8080/keyvault/#ref=WEI&ver=7.22.06")});
    }

private:
    std::unique_ptr<EnvironmentOverride> environment_;
};

QTEST_GUILESS_MAIN(TestPromoTable)
#include "tst_promo_table.moc"
