// The reservation book window on a real company: a new day typed, checked and saved, its bookings
// copied to another day, a reader who only looks, and the purge process.
#include "EmpresaProva.h"
#include "VQ.Reserves.Manteniment.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

class ReservesFinestra : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        OnMissatgeReserves = [this](const QString& parTexte, int, int) {
            fMissatges << parTexte;
            return mrOk;
        };
    }
    void TearDown() override
    {
        OnMissatgeReserves = nullptr;
        SetConsultaNivellAcces([](int) { return AcTotal; });
        EmpresaProva::TearDown();
    }
    std::unique_ptr<TVQRMMF> Obre()
    {
        std::unique_ptr<TVQRMMF> f(CreaFinestra<TVQRMMF>(OperacioReserves, tZ72Opcions()));
        f->show();
        return f;
    }
    static void Escriu(TVQRMMF& f, int fila, int col, const QString& text)
    {
        f.Reixa->item(fila, col)->setText(text);
    }
    int Files() { return Valor(QStringLiteral("SELECT COUNT(*) FROM KDRME")).toInt(); }

    QStringList fMissatges;
};

}  // namespace

TEST_P(ReservesFinestra, ANewDayIsTypedCheckedSavedAndCopiedToAnotherDay)
{
    std::unique_ptr<TVQRMMF> f = Obre();
    EXPECT_EQ(f->Estat, TVQRMMF::etBuit);
    EXPECT_TRUE(f->BotoPurga->isEnabled());
    f->Codi->setDate(QDate(2026, 5, 20));
    f->PosaServei(ServeiSopar);
    f->BotoCarrega->click();
    // No bookings yet: a new day with one line stamped with the user.
    ASSERT_EQ(f->Estat, TVQRMMF::etAlta);
    ASSERT_EQ(f->Reixa->rowCount(), 1);
    EXPECT_EQ(f->Linies()[0].Usuari, context.LUsuari().trimmed());
    EXPECT_FALSE(f->BotoPurga->isEnabled());
    Escriu(*f, 0, TVQRMMF::colNom, QStringLiteral("García"));
    Escriu(*f, 0, TVQRMMF::colPersones, QStringLiteral("4"));
    Escriu(*f, 0, TVQRMMF::colTaula, QStringLiteral("5"));
    Escriu(*f, 0, TVQRMMF::colHora, QStringLiteral("2130"));
    EXPECT_EQ(f->Reixa->item(0, TVQRMMF::colHora)->text(), QStringLiteral("21:30"));
    // A refused time: the message, and the cell keeps its last good value.
    Escriu(*f, 0, TVQRMMF::colHora, QStringLiteral("9:30"));
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(f->Reixa->item(0, TVQRMMF::colHora)->text(), QStringLiteral("21:30"));
    // Table 5 again: said once, and accepted.
    f->AfegeixLinia();
    ASSERT_EQ(f->Reixa->rowCount(), 2);
    Escriu(*f, 1, TVQRMMF::colNom, QStringLiteral("López"));
    Escriu(*f, 1, TVQRMMF::colTaula, QStringLiteral("5"));
    EXPECT_EQ(fMissatges.size(), 2);
    EXPECT_EQ(f->Reixa->item(1, TVQRMMF::colTaula)->text(), QStringLiteral("5"));
    // An unknown customer is refused.
    Escriu(*f, 1, TVQRMMF::colClient, QStringLiteral("77"));
    EXPECT_EQ(fMissatges.size(), 3);
    EXPECT_EQ(f->Reixa->item(1, TVQRMMF::colClient)->text(), QString());
    // Without persons the day is not saved; with them it is.
    fMissatges.clear();
    EXPECT_FALSE(f->Grava());
    EXPECT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(f->Reixa->currentColumn(), int(TVQRMMF::colPersones));
    EXPECT_EQ(Files(), 0);
    Escriu(*f, 1, TVQRMMF::colPersones, QStringLiteral("2"));
    EXPECT_EQ(f->SumaPersones->text(), QStringLiteral("6"));
    EXPECT_EQ(f->SumaLinies->text(), QStringLiteral("2"));
    ASSERT_TRUE(f->Grava());
    EXPECT_EQ(f->Estat, TVQRMMF::etMostra);
    EXPECT_EQ(Files(), 2);
    // Copy all, and paste into the next day.
    f->Reixa->clearSelection();
    ASSERT_TRUE(f->Copia());
    f->Buida();
    f->Codi->setDate(QDate(2026, 5, 21));
    f->PosaServei(ServeiDinar);
    f->CarregaDia();
    ASSERT_EQ(f->Estat, TVQRMMF::etAlta);
    f->Reixa->setCurrentCell(0, 0);
    ASSERT_TRUE(f->Enganxa());
    ASSERT_EQ(f->Reixa->rowCount(), 2);
    EXPECT_EQ(f->Linies()[1].NomCli, QStringLiteral("López"));
    EXPECT_EQ(f->SumaPersones->text(), QStringLiteral("6"));
    ASSERT_TRUE(f->Grava());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDRME WHERE R_SERVICIO='A'")).toInt(), 2);
    // Previous goes back to the dinner of the 20th; next from there to the lunch of the 21st.
    f->Mou(false);
    EXPECT_EQ(f->Codi->date(), QDate(2026, 5, 20));
    EXPECT_EQ(f->Servei(), ServeiSopar);
    f->Mou(true);
    EXPECT_EQ(f->Codi->date(), QDate(2026, 5, 21));
    f->Mou(true);  // none later: the day stays and next is off
    EXPECT_EQ(f->Codi->date(), QDate(2026, 5, 21));
    EXPECT_FALSE(f->fHiHaSeguent);
    EXPECT_FALSE(f->BotoSeguent->isEnabled());
}

TEST_P(ReservesFinestra, AReaderOnlyLooksAndThePurgeDeletesUpToItsDate)
{
    ASSERT_TRUE(GravaDiaReserves(Empresa(), QDate(2026, 5, 20), ServeiSopar,
                                 {{QString(), QStringLiteral("a"), QStringLiteral("2"), QString(), QString(), QString(), QString()}}));
    ASSERT_TRUE(GravaDiaReserves(Empresa(), QDate(2026, 5, 22), ServeiDinar,
                                 {{QString(), QStringLiteral("b"), QStringLiteral("2"), QString(), QString(), QString(), QString()}}));
    SetConsultaNivellAcces([](int) { return AcLectura; });
    {
        std::unique_ptr<TVQRMMF> f = Obre();
        f->Codi->setDate(QDate(2026, 5, 19));
        f->CarregaDia();
        EXPECT_EQ(f->Estat, TVQRMMF::etBuit);  // no new day for a reader
        EXPECT_EQ(f->Reixa->rowCount(), 0);
        f->Codi->setDate(QDate(2026, 5, 20));
        f->PosaServei(ServeiSopar);
        f->CarregaDia();
        EXPECT_EQ(f->Estat, TVQRMMF::etMostra);
        EXPECT_EQ(f->Reixa->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_FALSE(f->BotoAfegeix->isEnabled());
        EXPECT_FALSE(f->BotoGrava->isEnabled());
        f->Buida();
        EXPECT_FALSE(f->BotoPurga->isEnabled());
    }
    SetConsultaNivellAcces([](int) { return AcTotal; });
    // The purge's questions: the day before the working date and dinner (both services).
    context.SetDataUsuari(QDateTime(QDate(2026, 5, 23), QTime(12, 0)));
    TVQRMAGF purga;
    QVariant data, servei;
    for (const tZ72DialegDefObjecteFormulari& q : purga.DefineixPreguntes(&context)) {
        if (q.Name == QLatin1String("Fecha"))
            data = q.ValorPredefinit;
        if (q.Name == QLatin1String("Servicio"))
            servei = q.ValorsResultatRadiooCombo.split(u'$').value(q.ItemIndexPredefinitRadiooCombo);
    }
    EXPECT_EQ(data.toDate(), QDate(2026, 5, 22));
    EXPECT_EQ(servei.toString(), ServeiSopar);
    // A blank date purges nothing; the date as typed purges up to it, that day included.
    const auto executa = [&purga](const QString& parData) {
        tZ72ParemetresProces p;
        p.Opcions.fPosaValorOpcio(QStringLiteral("Fecha"), parData);
        p.Opcions.fPosaValorOpcio(QStringLiteral("Servicio"), ServeiSopar);
        purga.ExecutaProces(p);
        return p.Resultat;
    };
    EXPECT_EQ(executa(QString()), rp_Ok);
    EXPECT_EQ(Files(), 2);
    EXPECT_EQ(executa(QStringLiteral("20/05/26")), rp_Ok);
    EXPECT_EQ(purga.Resultat, 0);
    EXPECT_EQ(Files(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT R_NOM_CLI FROM KDRME")).toString().trimmed(), QStringLiteral("b"));
}

EMPRESA_PROVA_MOTORS(ReservesFinestra);
