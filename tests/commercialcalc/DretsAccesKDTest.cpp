#include "KD.Defs.DretsAcces.h"
#include "TestSupport.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace {

constexpr quint8 TotsElsNivells = ConjuntAccessos({AcNingun, AcLectura, AcNomesAlta, AcTotal});

TEST(DretsAccesKD, DeclarationTableIsConsistent)
{
    QSet<qint32> codis;
    for (const tKDDeclaracioAcces& d : DeclaracionsAccesKD()) {
        SCOPED_TRACE(d.Codi);
        EXPECT_GT(d.Codi, 0);
        EXPECT_FALSE(codis.contains(d.Codi)) << "declared twice";
        codis.insert(d.Codi);
        EXPECT_NE(d.AccessosPossibles, 0);
        EXPECT_EQ(d.AccessosPossibles & ~TotsElsNivells, 0) << "supervisor-only is never admitted here";
        EXPECT_TRUE(ConteAcces(d.AccessosPossibles, d.AccesDefecte)) << "default outside the admitted levels";
    }

    QSet<qint32> pares;
    QSet<qint32> fills;
    for (const tKDDeclaracioPareFills& r : RelacionsAccesKD()) {
        SCOPED_TRACE(r.Pare);
        EXPECT_FALSE(pares.contains(r.Pare)) << "parent declared twice";
        pares.insert(r.Pare);
        EXPECT_TRUE(codis.contains(r.Pare)) << "parent without a node";
        EXPECT_FALSE(r.Fills.isEmpty());
        for (qint32 f : r.Fills) {
            EXPECT_TRUE(codis.contains(qAbs(f))) << f << " has no node";
            EXPECT_FALSE(fills.contains(f)) << f << " has two parents";
            fills.insert(f);
        }
        if (r.FillPredefinit != 0) {
            EXPECT_TRUE(r.Fills.contains(r.FillPredefinit));
        }
    }
}

// Operations of the commercial module that other windows consult: all declared, so that the
// rights tree (which refuses undeclared codes) can grant them.
TEST(DretsAccesKD, OperationsUsedElsewhereAreDeclared)
{
    tZ72DretsAcces drets;
    DefineixAccesKD(drets);
    for (qint32 codi : {21011, 21017, 21019, 21064, 21010, 21014, 21016, 21053, 21056, 21051, 21037})
        EXPECT_TRUE(drets.EstaDeclarat(codi)) << codi;
    EXPECT_EQ(drets.DefinicionsAcces().size(), DeclaracionsAccesKD().size());
    EXPECT_EQ(drets.DefinicionsPareFills().size(), RelacionsAccesKD().size());
    for (const tfZ72DefinicioAcces& d : drets.DefinicionsAcces())
        EXPECT_EQ(d.Disponibilitat, ConjuntDisponibilitat({aoOberta})) << d.TagID;
}

TEST(DretsAccesKD, DeclaringTwiceRefusesTheSecondRelations)
{
    tZ72DretsAcces drets;
    DefineixAccesKD(drets);
    EXPECT_ANY_THROW(DefineixAccesKD(drets));
}

TEST(DretsAccesKD, PredefinedChannelsOfDocuments)
{
    tZ72DretsAcces drets;
    DefineixAccesKD(drets);
    EXPECT_EQ(drets.DonaFillPredefinitDefecte(21056), 39527);
    EXPECT_EQ(drets.DonaFillPredefinitDefecte(21051), 39522);
    EXPECT_TRUE(drets.EsNodePredefinible(39524));
    EXPECT_FALSE(drets.EsNodePredefinible(33181));
}

// Levels of some operations per built-in group, with the group's stored text empty.
struct CasGrup {
    const char* Grup;
    qint32 Codi;
    tZ72Acces Esperat;
    bool AmbPares = true;
};

class DretsAccesKDGrups : public ::testing::TestWithParam<CasGrup> {
protected:
    tZ72GLOBInstancia glob;
};

TEST_P(DretsAccesKDGrups, LevelOfTheOperation)
{
    const CasGrup& c = GetParam();
    tZ72DretsAcces drets;
    DefineixAccesKD(drets);
    drets.CarregaConfiguracioDeText(QString::fromUtf8(c.Grup), QString());
    EXPECT_EQ(drets.QuinAccesHiHa(c.Codi, c.AmbPares), c.Esperat);
}

INSTANTIATE_TEST_SUITE_P(
    Taula, DretsAccesKDGrups,
    ::testing::Values(
        // Sale prices admit no "none": read at least, in every group (the articles node above
        // them still closes the card).
        CasGrup{"Sin Acceso", 33181, AcLectura, false}, CasGrup{"Sin Acceso", 33183, AcLectura, false},
        CasGrup{"Sin Acceso", 33181, AcNingun},
        CasGrup{"Sólo Lectura", 33182, AcLectura}, CasGrup{"Predeterminado", 33181, AcTotal},
        CasGrup{"Supervisor", 33181, AcTotal}, CasGrup{"Supervisor", 33183, AcTotal},
        // The promotions list of the menu and of the promotions window's F4.
        CasGrup{"Predeterminado", 21037, AcTotal}, CasGrup{"Sólo Lectura", 21037, AcLectura},
        CasGrup{"Sin Acceso", 21037, AcNingun},
        // Suppliers, promotions, registrations and terminals are ordinary operations now.
        CasGrup{"Predeterminado", 21011, AcTotal}, CasGrup{"Sin Acceso", 21011, AcNingun},
        CasGrup{"Sólo Lectura", 21017, AcLectura}, CasGrup{"Supervisor", 21019, AcTotal},
        CasGrup{"Sin Acceso", 21064, AcNingun},
        // Read-only operations by default.
        CasGrup{"Predeterminado", 10256, AcLectura}, CasGrup{"Supervisor", 10256, AcLectura},
        // Pre-customers are a file kept like the customers.
        CasGrup{"Predeterminado", 21013, AcTotal}, CasGrup{"Sólo Lectura", 21013, AcLectura},
        // A child is capped by its parent's level.
        CasGrup{"Sólo Lectura", 39527, AcLectura}, CasGrup{"Sin Acceso", 39507, AcNingun},
        // The contacts window opens for every group that sees the agenda.
        CasGrup{"Predeterminado", 10258, AcTotal}, CasGrup{"Sólo Lectura", 10258, AcLectura},
        CasGrup{"Sin Acceso", 10258, AcNingun}));

TEST(DretsAccesKD, MovementOptionsAreNotCappedByTheMovements)
{
    tZ72GLOBInstancia glob;
    tZ72DretsAcces drets;
    DefineixAccesKD(drets);
    drets.CarregaConfiguracioDeText(QStringLiteral("Predeterminado"), QStringLiteral("21053=N\r\n33184=L"));
    EXPECT_EQ(drets.QuinAccesHiHa(21053, true), AcNingun);
    EXPECT_EQ(drets.QuinAccesHiHa(38011, true), AcTotal);
    EXPECT_EQ(drets.QuinAccesHiHa(38012, true), AcTotal);
    // Purchase price readable, not full: mass updates need full access.
    EXPECT_EQ(drets.QuinAccesHiHa(33184, true), AcLectura);
}

}  // namespace

// The rights of the article window's branch show their texts in the rights tree, never a bare code.
TEST(DretsAccesKD, TheArticleBranchRightsHaveTheirTexts)
{
    QFile f(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<qint32, QString> textos;
    for (const QByteArray& linia : f.readAll().split('\n')) {
        const qsizetype tab = linia.indexOf('\t');
        if (tab > 0)
            textos.insert(linia.left(tab).toInt(), QString::fromUtf8(linia.mid(tab + 1)).trimmed());
    }
    for (const tKDDeclaracioPareFills& r : RelacionsAccesKD()) {
        if (r.Pare != 21016)
            continue;
        for (qint32 fill : r.Fills) {
            SCOPED_TRACE(fill);
            const QString text = textos.value(qAbs(fill));
            EXPECT_FALSE(text.isEmpty());
            bool numeric = false;
            text.toInt(&numeric);
            EXPECT_FALSE(numeric);
        }
    }
}
