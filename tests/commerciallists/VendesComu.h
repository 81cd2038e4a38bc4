/*
 * Tests derive from the fixture, let SetUp fill the fixed tables, add their own documents through
 * the insert helpers and then print. Comprova walks a list of answer sets and hands each to
 * Imprimeix, which loads the format, prints it for the company with the preparation hook it was
 * given and returns the result; Comprova then searches the text for what must and must not appear.
 * Rows have to be in before printing. The channel field and the print counter are the state that
 * lasts between calls.
 */
#pragma once
// A company with the sales the sales-report tests print: agents, customers, departments, sales
// invoices with their lines, on each engine; and the printing of a built-in format through a
// report's preparation.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QTemporaryDir>

namespace vendesprova {

using comprovacioformats::tResultat;


class EmpresaVendes : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal assertion only leaves the function it is in, so a failure or skip in the base
        // SetUp has to be looked for here; otherwise the inserts would go on without a prepared
        // company.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        Executa("UPDATE KDINI SET I_EJERCIC='2026', I_IVA1=21");
        // The year and the VAT rate were written straight to the table, so the context has to read
        // it again to know them.
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE, V_TIP_COM) VALUES (1, 'ANA', 0)");
        Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE, V_TIP_COM) VALUES (2, 'LUIS', 0)");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (0, '')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_TARIFA) VALUES (1, 'BAR UNO', 1)");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_TARIFA) VALUES (2, 'CAFE DOS', 1)");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_TARIFA) VALUES (12, 'HOTEL DOCE', 1)");
        Seccions(Empresa());
    }
    // Departments 1 to 3 and one section of each.
    static void Seccions(dal::Connection& c)
    {
        for (const auto& [n, nom] : {std::pair{100, "COCINA"}, std::pair{101, "CAFES"}, std::pair{200, "BARRA"}, std::pair{201, "TAPAS"},
                                     std::pair{300, "TERRAZA"}, std::pair{301, "RACIONES"}})
            ASSERT_TRUE(c.ExecSQL(QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (:n, :s)"), {{"n", n}, {"s", U(nom)}}))
                << c.LastError().message.toStdString();
        c.Commit();
    }
    // A sales invoice of one department; base, VAT and total as given.
    void Factura(const char* serie, int numero, const QDate& data, int client, int venedor, int departament, double base,
                 double iva)
    {
        // %1 puts the department into the column name, since a name cannot be a bound value:
        // department 2 fills F_IMP_DEP2. The base goes to band 1 and to that department, and the
        // total is their sum with the VAT, 100 + 21 = 121. The rate column says 21 whatever VAT
        // amount is passed.
        Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_NUM_VEN,"
                               "F_B_IMPO1,F_T_IVA1,F_IMP_IVA1,F_TOTAL,F_IMP_DEP%1) VALUES "
                               "('C',:s,:n,:d,:cl,:nom,:v,:b,21,:i,:t,:b)")
                    .arg(departament),
                {{"s", U(serie)}, {"n", numero}, {"d", data}, {"cl", client},
                 {"nom", Valor(U("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=:c"), {{"c", client}})}, {"v", venedor},
                 {"b", base}, {"i", iva}, {"t", base + iva}});
    }
    // The articles CAFE (section 101) and TAPA (201), commission group 1.
    void Articles(dal::Connection& c)
    {
        ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_MAR_PV3,A_P_C_PROM) VALUES ('CAFE','CAFE',101,1,0.30)")))
            << c.LastError().message.toStdString();
        ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_MAR_PV3,A_P_C_PROM) VALUES ('TAPA','TAPA',201,1,2)")))
            << c.LastError().message.toStdString();
        c.Commit();
    }
    // A sales-invoice line (a purchase-invoice line while fCanal is "P3").
    void Linia(dal::Connection& c, const char* serie, int numero, int linia, const char* codi, double quantitat, double preu, double dte,
               int seccio, const QVariant& venedor, double comissio, double benefici = 0)
    {
        // The channel is the one fCanal has at the moment of the call. The description repeats the
        // code, so a printed line can be found by it; the statement gives no date, customer or
        // stock status.
        ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_P_UNIT,L_DTO,"
                                "L_DTO_GEN,L_SECCION,L_NUM_VEN,L_IMP_COM,L_TIPO_IVA,L_IMP_BEN) VALUES (:canal,:s,:n,:l,:c,:c,:q,:p,:d,0,:sec,:v,:com,1,:ben)"),
                              {{"s", U(serie)}, {"n", numero}, {"l", linia}, {"c", U(codi)}, {"q", quantitat}, {"p", preu}, {"d", dte},
                               {"sec", seccio}, {"v", venedor}, {"com", comissio}, {"ben", benefici}, {"canal", fCanal}}))
            << c.LastError().message.toStdString();
        c.Commit();
    }
    // A receipt of an invoice, due on the date given.
    void Rebut(dal::Connection& c, const char* serie, int numero, int venedor, double total, double cobrat, const QDate& venciment)
    {
        // Here :v is the due date and :ven the agent. The invoice is dated 30 days before it falls
        // due, one receipt covers the whole total, and the customer is 1, BAR UNO, whatever the
        // invoice says.
        ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_VEN_REC,R_TOT_FAC,"
                                "R_IMP_REC,R_IMP_COB,R_NUM_VEN) VALUES (:s,:n,:f,1,1,'BAR UNO',:v,:t,:t,:c,:ven)"),
                              {{"s", U(serie)}, {"n", numero}, {"f", venciment.addDays(-30)}, {"v", venciment}, {"t", total},
                               {"c", cobrat}, {"ven", venedor}}))
            << c.LastError().message.toStdString();
        c.Commit();
    }
    // Set it before calling Linia; the value stays for the later calls of the same test.
    QString fCanal = QStringLiteral("C3");
    tResultat Imprimeix(const QString& format, const tZ72Opcions& o, const std::function<bool(tLLComponent&)>& previ)
    {
        auto doc = comprovacioformats::CarregaFormat(format, &context);
        if (!doc)
            return {};
        // The counter in the name keeps two prints of one format in the same test apart:
        // KDEAVC03-1, then KDEAVC03-2.
        tResultat r = comprovacioformats::Imprimeix(*doc, Empresa(), o, previ, dir.path(), QStringLiteral("%1-%2").arg(format).arg(++n));
        // A formula error fails the test but the result is still returned, so the text checks run
        // as well.
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << format.toStdString() << ": " << r.ErrorsFormules.join(u'\n').toStdString();
        return r;
    }
    // Runs the answer sets: each prints what it must and leaves out what it must not; a set that
    // must show nothing prints no row of those.
    void Comprova(const QList<comprovacioformats::tJocRespostes>& jocs, const std::function<bool(tLLComponent&)>& previ)
    {
        for (const comprovacioformats::tJocRespostes& j : jocs) {
            SCOPED_TRACE(j.Nom);
            const tResultat r = Imprimeix(j.Format, j.Respostes, previ);
            // Having printed is required only when some text must appear; a set that expects
            // nothing may give no page. The fatal assertion leaves Comprova, so the sets after the
            // failing one are not run.
            if (!j.Surten.isEmpty()) {
                ASSERT_TRUE(r.Imprimit);
                EXPECT_GE(r.Pagines, 1);
            }
            for (const QString& t : j.Surten)
                EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
            for (const QString& t : j.NoSurten)
                EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        }
    }
    QTemporaryDir dir;
    int n = 0;
};

}  // namespace vendesprova
