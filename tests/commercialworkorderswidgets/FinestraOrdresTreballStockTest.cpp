// The stock held by the work order being typed, on every engine: while its lines are edited the
// window keeps this user's pending rows in KDMOV, so another workstation reads the stock already
// held; saving turns them into the stored lines' movement (once), and leaving the order without
// saving takes back only this user's rows of it.
#include "EmpresaProva.h"
#include "KD.Operacions.OrdresTreball.h"
#include "RespostesMissatges.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLineEdit>

using empresaprova::EmpresaProva;

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }

class FinestraOrdresTreballStock : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_DEC_PREC=2, I_DEC_CANT=2");
        context.EstableixEmpresaActual(U("2026"), U("0001"));
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_CRED_CON,C_NUM_VEN,C_TARIFA,C_SER_FAC,C_CL_IVA) "
                "VALUES (7,'TALLERES SOL',0,0,0,'1','A','A')");
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (100,'RECAMBIOS')");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_EXISTEN) "
                "VALUES ('PIEZA','PIEZA',1,100,10,100)");
        // Recipe KIT (not stocked itself): 2 x PIEZA_A and 0.5 x PIEZA_B.
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_UBICACIO,A_ESCAND) "
                "VALUES ('KIT','KIT REPARACION',1,100,50,'00000','S')");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_EXISTEN) "
                "VALUES ('PIEZA_A','PIEZA A',1,100,4,100)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_VENTA1,A_EXISTEN) "
                "VALUES ('PIEZA_B','PIEZA B',1,100,9,50)");
        Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM,E_DESCRIP) VALUES ('KIT',1,'PIEZA_A',2,'PIEZA A')");
        Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM,E_DESCRIP) VALUES ('KIT',2,'PIEZA_B',0.5,'PIEZA B')");
        fAltra.Params() = Empresa().Params();
        ASSERT_TRUE(fAltra.Open()) << fAltra.LastError().message.toStdString();
    }
    void TearDown() override
    {
        fAltra.Close();
        EmpresaProva::TearDown();
    }

    // An order of customer 7 saved without lines and moved on to "in progress" (its lines move
    // stock from then on), shown at the foot of the window.
    TKDOTMF* OrdreEnExecucio()
    {
        auto* f = detall::ConstrueixFinestra<TKDOTMF>(nullptr, TKDOTMF::OperacioOrdresTreball, tZ72Opcions());
        f->resize(1024, 640);
        f->show();
        f->ObraTaules();
        f->CodiEnter();
        EXPECT_EQ(f->Estat(), etAlta);
        f->Client->setText(U("7"));
        EXPECT_TRUE(f->ClientValida(f->Client->text()));
        f->EntraLinies();
        f->BotoFINClick();
        EXPECT_EQ(f->Estat(), etMostra);
        f->Boto2LinAClick();
        EXPECT_EQ(f->Store().EstatusOrdre, etOTRExecucio);
        EXPECT_EQ(f->OTRPosicio(), poPeu);
        return f;
    }
    void Tanca(TKDOTMF* f)
    {
        f->TancaTaules();
        delete f;
    }
    // Read as another workstation does: on a connection of its own, in a transaction of its own.
    QVariant ValorAltra(const char* sql, const QVariantMap& parametres = {})
    {
        dal::Transaction t(fAltra);
        EXPECT_TRUE(t.Start());
        dal::Query q(fAltra, U(sql), &t);
        for (auto it = parametres.begin(); it != parametres.end(); ++it)
            q.SetParam(it.key(), it.value());
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        const QVariant v = q.Eof() ? QVariant() : q.Value(0);
        q.Close();
        t.Commit();
        return v;
    }
    Money Existencies(const char* codi)
    {
        return VariantAMoneda(ValorAltra("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO=:c", {{U("c"), U(codi)}}));
    }
    // Pending rows of the order, of a user (none named: of any user).
    int Pendents(qint64 ordre, const char* usuari = nullptr)
    {
        if (!usuari)
            return ValorAltra("SELECT COUNT(*) FROM KDMOV WHERE O_CANAL='C5' AND O_SERIE='A' AND O_NUM_DOC=:n",
                              {{U("n"), ordre}})
                .toInt();
        return ValorAltra("SELECT COUNT(*) FROM KDMOV WHERE O_CANAL='C5' AND O_SERIE='A' AND O_NUM_DOC=:n AND O_USUARIO=:u",
                          {{U("n"), ordre}, {U("u"), U(usuari)}})
            .toInt();
    }
    // A line typed into a row: its code, then its quantity.
    void Linia(TKDOTMF* f, int fila, const char* codi, const char* quantitat)
    {
        EXPECT_TRUE(f->EscriuCella(fila, otcCodi, U(codi)));
        EXPECT_TRUE(f->EscriuCella(fila, otcQuantitat, U(quantitat)));
    }

    dal::Connection fAltra;
};

TEST_P(FinestraOrdresTreballStock, ALineTypedIsHeldForOtherWorkstationsAndSavingMovesItOnce)
{
    RespostesMissatges missatges;
    TKDOTMF* f = OrdreEnExecucio();
    const qint64 ordre = TextAEnter64(f->Codi->text());
    EXPECT_EQ(Pendents(ordre), 0);

    f->EntraLinies();
    ASSERT_EQ(f->Estat(), etModificant);
    Linia(f, 0, "PIEZA", "3");
    EXPECT_EQ(Existencies("PIEZA"), D("97"));
    EXPECT_EQ(Pendents(ordre, "X"), 1);
    // The quantity changed: the pending row follows it.
    EXPECT_TRUE(f->EscriuCella(0, otcQuantitat, U("5")));
    EXPECT_EQ(Existencies("PIEZA"), D("95"));
    EXPECT_EQ(Pendents(ordre, "X"), 1);

    // Saved: no pending row is left, and the stored line moves the 5 once.
    f->BotoFINClick();
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(Pendents(ordre), 0);
    EXPECT_EQ(Existencies("PIEZA"), D("95"));
    EXPECT_EQ(ValorAltra("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=:n AND L_ST_STOCK=1",
                         {{U("n"), ordre}})
                  .toInt(),
              1);

    // Changed again: only the difference from the stored line is pending.
    f->EntraLinies();
    EXPECT_TRUE(f->EscriuCella(0, otcQuantitat, U("7")));
    EXPECT_EQ(Existencies("PIEZA"), D("93"));
    f->BotoFINClick();
    EXPECT_EQ(Pendents(ordre), 0);
    EXPECT_EQ(Existencies("PIEZA"), D("93"));
    Tanca(f);
    EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
}

TEST_P(FinestraOrdresTreballStock, LeavingWithoutSavingTakesBackOnlyThisUsersRowsOfTheOrder)
{
    // The only question is whether to abandon the changes: yes.
    RespostesMissatges missatges({U("Si")});
    TKDOTMF* f = OrdreEnExecucio();
    const qint64 ordre = TextAEnter64(f->Codi->text());
    // Another user holds 1 of the same article on the same order.
    Executa("INSERT INTO KDMOV (O_CANAL,O_SERIE,O_NUM_DOC,O_CODIGO,O_FECH_DOC,O_ALMACEN_E,O_ALMACEN_S,O_PARTIDA,"
            "O_USUARIO,O_CANTIDAD,O_CAJAS,O_ST_STOCK) VALUES ('C5','A',:n,'PIEZA',:d,0,0,'','OTRO',1,0,1)",
            {{"n", ordre}, {"d", QDate(2026, 3, 10)}});
    EXPECT_EQ(Existencies("PIEZA"), D("99"));

    f->EntraLinies();
    Linia(f, 0, "PIEZA", "4");
    EXPECT_EQ(Existencies("PIEZA"), D("95"));
    f->BotoINIClick();
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Linies().Files(), 0);
    EXPECT_EQ(Pendents(ordre, "X"), 0);
    EXPECT_EQ(Pendents(ordre, "OTRO"), 1);
    EXPECT_EQ(Existencies("PIEZA"), D("99"));

    // Typed again and the window closed: the same.
    f->EntraLinies();
    Linia(f, 0, "PIEZA", "2");
    EXPECT_EQ(Existencies("PIEZA"), D("97"));
    Tanca(f);
    EXPECT_EQ(Pendents(ordre, "X"), 0);
    EXPECT_EQ(Pendents(ordre, "OTRO"), 1);
    EXPECT_EQ(Existencies("PIEZA"), D("99"));
    EXPECT_EQ(missatges.Textos.size(), 1) << missatges.Textos.join(u'|').toStdString();
}

TEST_P(FinestraOrdresTreballStock, CompletedAndPastedLinesAreHeldToo)
{
    RespostesMissatges missatges;
    TKDOTMF* f = OrdreEnExecucio();
    const qint64 ordre = TextAEnter64(f->Codi->text());
    f->EntraLinies();
    // A recipe typed with 3 units and left from its price: its components 6 and 1.5 are held.
    Linia(f, 0, "KIT", "3");
    f->SurtDeCella(0, otcPreu);
    ASSERT_EQ(f->Linies().Codi(1), U("PIEZA_A"));
    ASSERT_EQ(f->Linies().Codi(2), U("PIEZA_B"));
    EXPECT_EQ(Existencies("PIEZA_A"), D("94"));
    EXPECT_EQ(Existencies("PIEZA_B"), D("48.5"));
    f->BotoFINClick();
    EXPECT_EQ(Pendents(ordre), 0);
    EXPECT_EQ(Existencies("PIEZA_A"), D("94"));
    EXPECT_EQ(Existencies("PIEZA_B"), D("48.5"));

    // Every line copied at the foot and pasted back into the grid: held twice until saved.
    ASSERT_EQ(f->OTRPosicio(), poPeu);
    f->CopiaLinies();
    f->EntraLinies();
    f->EnganxaLinies();
    EXPECT_EQ(Existencies("PIEZA_A"), D("88"));
    EXPECT_EQ(Existencies("PIEZA_B"), D("47"));
    // One row per article: the recipe and its two components.
    EXPECT_EQ(Pendents(ordre, "X"), 3);
    f->BotoFINClick();
    EXPECT_EQ(Pendents(ordre), 0);
    EXPECT_EQ(Existencies("PIEZA_A"), D("88"));
    EXPECT_EQ(Existencies("PIEZA_B"), D("47"));
    Tanca(f);
    EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
}

TEST_P(FinestraOrdresTreballStock, ANotedOrderHoldsNoStock)
{
    RespostesMissatges missatges;
    auto* f = detall::ConstrueixFinestra<TKDOTMF>(nullptr, TKDOTMF::OperacioOrdresTreball, tZ72Opcions());
    f->resize(1024, 640);
    f->show();
    f->ObraTaules();
    f->CodiEnter();
    const qint64 ordre = TextAEnter64(f->Codi->text());
    f->Client->setText(U("7"));
    EXPECT_TRUE(f->ClientValida(f->Client->text()));
    f->EntraLinies();
    Linia(f, 0, "PIEZA", "3");
    // Noted: neither the line typed nor the saved one moves stock.
    EXPECT_EQ(Existencies("PIEZA"), D("100"));
    f->BotoFINClick();
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(Pendents(ordre), 0);
    EXPECT_EQ(Existencies("PIEZA"), D("100"));
    // In progress: the stored line moves its 3.
    f->Boto2LinAClick();
    EXPECT_EQ(f->Store().EstatusOrdre, etOTRExecucio);
    EXPECT_EQ(Existencies("PIEZA"), D("97"));
    Tanca(f);
    EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
}

EMPRESA_PROVA_MOTORS(FinestraOrdresTreballStock);

}  // namespace
