/*
 * Runs the ticket grouping against a small company with one pending ticket, from the process
 * itself up to its window. The fixture writes the settings, the ticket and its cash row;
 * Parametres packs the answers to the questions, and ExecutaProces reads them and leaves its
 * result, message and question to focus in that same object. The tests then check both that object
 * and the tables. Printing is caught through a static hook that has to be cleared again.
 */
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "VQ.Tractaments.FATI.h"

#include "Z72.Core.Data.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

using empresaprova::EmpresaProva;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A company of 2026 with the cash customer and one ticket of 10 March waiting to be grouped.
class FinestraAgrupacio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base only leaves the base method, so this one has to
        // stop by itself before it writes to a company that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A fixed user date keeps the proposed dates independent of the real clock.
        context.SetDataUsuari(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
        // March starts open and December locked, which the date checks below rely on.
        Executa(S("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_PREC=2, I_DEC_MON=2, I_IVA1=21, I_IVA2=10, I_IVA3=4, "
                  "I_SER_FACT='A', I_FACT_TIC='G', I_BLOQ_M3='N', I_BLOQ_M12='S'"));
        // The settings were changed by plain SQL, so the context has to read them again.
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        Executa(S("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (100,'S')"));
        Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('A','A',100)"));
        Executa(S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA,C_CL_IVA,C_NUM_VEN) VALUES (0,'CONTADO',1,'A',0)"));
        // Two units at 10 make 20, and with 21 % VAT 24.20, the amount the cash row for ticket 7
        // carries.
        Executa(S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,T_DTO,T_CANTIDAD,"
                  "T_P_UNIT,T_SECCION,T_ALMACEN,T_IMP_BEN,T_IMP_COM,T_ACUMULAD) VALUES "
                  "(7,1,'2026-03-10',0,'A','A',1,0,2,10,100,1,0,0,'N')"));
        Executa(S("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,"
                  "J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES "
                  "(1,1,'T','',7,'X',0,'2026-03-10','12:00',NULL,24.2,'FS',0,24.2,0,'N','')"));
    }

    // The default limit of 31 March takes in the ticket of 10 March. The option names are the
    // names of the window's questions.
    tZ72ParemetresProces Parametres(const char* serie, QDate factura, QDate limit = QDate(2026, 3, 31))
    {
        tZ72ParemetresProces p;
        p.Thread = &context;
        p.Opcions.fPosaValorOpcio(S("Serie"), S(serie));
        p.Opcions.fPosaValorOpcio(S("Fecha_Factura"), factura);
        p.Opcions.fPosaValorOpcio(S("Fecha_Limite"), limit);
        p.Opcions.fPosaValorOpcio(S("Imprimir_FacturaS"), S("S"));
        return p;
    }
};

// The checks refuse before anything is written, with their message and the question to fix.
TEST_P(FinestraAgrupacio, ComprovacionsAbansDEscriure)
{
    struct Cas {
        const char* Nom;
        const char* Serie;
        QDate Factura;
        const char* Missatge;
        const char* Pregunta;
    };
    // A series of one blank counts as not given. The other two dates fall outside the year 2026
    // set in KDINI and in its locked December.
    const std::vector<Cas> casos = {
        {"sense serie", " ", QDate(2026, 3, 31), "Indique la serie", "Serie"},
        {"un altre exercici", "A", QDate(2025, 12, 31), "no pertenece al ejercicio", "Fecha_Factura"},
        {"desembre bloquejat (I_BLOQ_M12)", "A", QDate(2026, 12, 15), "bloqueado", "Fecha_Factura"},
    };
    TVQFATIF def;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        tZ72ParemetresProces p = Parametres(c.Serie, c.Factura);
        def.ExecutaProces(p);
        EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
        EXPECT_TRUE(TexteOId(p.DialegDescripcio).contains(S(c.Missatge))) << TexteOId(p.DialegDescripcio).toStdString();
        EXPECT_EQ(p.ControlAEnfocar, S(c.Pregunta));
        EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDFAC")).toInt(), 0);
    }
    // March (I_BLOQ_M3, no leading zero) locked too.
    Executa(S("UPDATE KDINI SET I_BLOQ_M3='S'"));
    context.RefrescaValorsTaulaINI();
    tZ72ParemetresProces p = Parametres("A", QDate(2026, 3, 31));
    def.ExecutaProces(p);
    EXPECT_TRUE(TexteOId(p.DialegDescripcio).contains(S("bloqueado")));
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDFAC")).toInt(), 0);
}

// A run groups the ticket and prints it; a second one finds nothing, says so and then finishes.
TEST_P(FinestraAgrupacio, AgrupaImprimeixIDespresNoHiHaRes)
{
    QList<std::pair<int, int>> impresos;
    // The hook receives the first and last ticket to print. It is static and refers to a local
    // list, so it must be cleared before this test returns.
    TVQFATIF::OnImprimeixTiquets = [&](int a, int b) { impresos.append({a, b}); };
    TVQFATIF def;
    tZ72ParemetresProces p = Parametres("A", QDate(2026, 3, 31));
    def.ExecutaProces(p);
    EXPECT_EQ(p.Resultat, rp_Ok) << TexteOId(p.DialegDescripcio).toStdString();
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C' AND F_SERIE='A' AND F_NUM_CLI=0")).toInt(), 1);
    EXPECT_EQ(Valor(S("SELECT T_ACUMULAD FROM KDTIK WHERE T_NUMERO=7")).toString(), S("S"));
    EXPECT_EQ(impresos, (QList<std::pair<int, int>>{{7, 7}}));
    // The customer's last sale takes the invoice date, not the ticket's 10 March.
    EXPECT_EQ(Valor(S("SELECT C_ULT_VEN FROM KDCLI WHERE C_NUMERO=0")).toDate(), QDate(2026, 3, 31));

    tZ72ParemetresProces q = Parametres("A", QDate(2026, 3, 31));
    def.ExecutaProces(q);
    EXPECT_EQ(q.Resultat, rp_ContinuaPreguntes);
    EXPECT_TRUE(TexteOId(q.DialegDescripcio).contains(S("No hay tickets")));
    EXPECT_EQ(q.Opcions.fBuscaValorOpcio(S("Respuesta_A_Dialogo")).toInt(), 1);
    // The answer goes into the same parameters, so the second call sees the message as already
    // confirmed and finishes instead of asking again.
    q.Opcions.fPosaValorOpcio(S("{ResultadoDialogoConfirmacion}"), S("mrok"));
    def.ExecutaProces(q);
    EXPECT_EQ(q.Resultat, rp_Ok);
    TVQFATIF::OnImprimeixTiquets = nullptr;
}

// The limit date follows the last ticket once it is grouped.
TEST_P(FinestraAgrupacio, DataLimitProposada)
{
    // While a ticket is pending the proposal is the user's date.
    EXPECT_EQ(TVQFATIF::DataLimitProposada(context), QDate(2026, 3, 31));
    Executa(S("UPDATE KDTIK SET T_ACUMULAD='S'"));
    EXPECT_EQ(TVQFATIF::DataLimitProposada(context), QDate(2026, 3, 10));
    context.SetDataUsuari(QDateTime(QDate(2027, 2, 1), QTime(9, 0)));
    // A user date in 2027 is brought back to the last day of the company's year.
    EXPECT_EQ(TVQFATIF::DataPerDefecte(context), QDate(2026, 12, 31));
}

// The window as the menu opens it: its questions shown, then closed.
TEST_P(FinestraAgrupacio, LaFinestraMostraLesPreguntes)
{
    const QString carpeta = qEnvironmentVariable("QUORVA_PICTURES");
    bool vista = false;
    // The callback is set before the window opens because the call that shows it does not return
    // until the dialog closes; the reject at the end of the callback is what closes it.
    EnObrir<QWidget> obre([&](QWidget* w) {
        vista = true;
        for (const char* nom : {"Fecha_Limite", "Imprimir_FacturaS", "Serie", "Fecha_Factura"})
            EXPECT_NE(w->findChild<QWidget*>(S(nom)), nullptr) << nom;
        // A picture is saved only when the environment variable names a folder; the suffix is 1
        // for MySQL and 0 otherwise, so the engines do not overwrite each other.
        if (!carpeta.isEmpty())
            w->grab().save(QDir(carpeta).filePath(S("VQFATIF_%1.png").arg(GetParam() == empresaprova::Motor::MySQL ? 1 : 0)));
        static_cast<QDialog*>(w)->reject();
    });
    MostraAgrupacioFacturesSimplificades();
    EXPECT_TRUE(vista);
}

EMPRESA_PROVA_MOTORS(FinestraAgrupacio);

}  // namespace
