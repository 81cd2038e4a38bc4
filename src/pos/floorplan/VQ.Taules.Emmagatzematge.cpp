/*
 * Keeps the floor plan in the table KDMES and works out each table's state from the documents in
 * KDTPV and their lines in KDTPL. CarregaPla turns rows into zones and objects and GravaPla turns
 * them back into rows, so the two must agree on what each column means for each kind of row. A
 * zone's position in the plan is its M_ZONA, and the order of objects in a zone follows M_ID. The
 * state queries never change the plan. Failed reads throw, while GravaPla rolls back and returns
 * false.
 */
#include "VQ.Taules.Emmagatzematge.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Money.h"

namespace {

QString L(const char* t)
{
    return QString::fromLatin1(t);
}

// A null counts as 0, and so does text that is no number. Money is divided by its scale first, so
// the result is whole units rather than the scaled count.
int Enter(const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    return v.toInt();
}

QString Text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

void Obre(dal::Query& q)
{
    if (!q.Open())
        throw Exception(q.LastError().message);
}

// The zone at index n of the plan, created (with every missing one before it) with the defaults.
tVQZonaPla& ZonaAmbIndex(tVQPla& parPla, int n, QList<bool>* parLlegides = nullptr)
{
    // Gaps are filled on the way: index 3 on an empty plan creates zones 0 to 3. parLlegides grows
    // in step, so it must start with the same length as the plan. The returned reference should be
    // used before the plan grows again.
    while (parPla.size() <= n) {
        parPla << ZonaPerDefecte();
        if (parLlegides)
            parLlegides->append(false);
    }
    return parPla[n];
}

}  // namespace

tVQPla CarregaPla(dal::Connection& parConnexio)
{
    tVQPla pla;
    QList<bool> llegides;
    {
        // Zones are read before objects, so that objects find their zone's settings in place. The
        // order by M_ID decides which row wins when a zone has several.
        dal::Query q(parConnexio, L("SELECT * FROM KDMES WHERE M_TIPO_REG='Z' ORDER BY M_ZONA,M_ID"));
        Obre(q);
        for (; !q.Eof(); q.Next()) {
            const int index = Enter(q.Value(L("M_ZONA")));
            if (index < 0)
                continue;
            ZonaAmbIndex(pla, index, &llegides);
            // The first row of a zone counts and later duplicates are ignored. A zone made just to
            // fill a gap is still marked false here, so its own row can fill it.
            if (llegides[index])
                continue;
            llegides[index] = true;
            tVQDadesDibuixZona& z = *pla[index].Zona;
            z.Nom = Text(q.Value(L("M_NOMBRE"))).trimmed();
            z.Dibujo = Enter(q.Value(L("M_DIBUJO")));
            if (z.Dibujo < 200 || z.Dibujo > 299)
                z.Dibujo = 200;
            z.ColorFijo = TextAColor(Text(q.Value(L("M_COLOR"))), clVQBlanc);
            z.ObligaTarifa = EnterATarifa(Enter(q.Value(L("M_TARIFA"))));
            z.ObligaSisFact = TextASisFact(Text(q.Value(L("M_SIS_FACT"))));
            // In a zone row M_PER_IZQ holds the plates flag inverted: 0 or null shows the plates,
            // anything else hides them.
            z.MostrarPlats = Enter(q.Value(L("M_PER_IZQ"))) == 0;
            // In a zone row M_PERSONAS holds the chair scale. It is forced into 1 to 5: a null
            // gives 1, a 9 gives 5.
            z.EscalaCadiraiPlats = qBound(1, Enter(q.Value(L("M_PERSONAS"))), 5);
        }
    }
    // The plan returned has at least one zone, even from an empty table.
    if (pla.isEmpty())
        pla << ZonaPerDefecte();
    dal::Query q(parConnexio, L("SELECT * FROM KDMES WHERE M_TIPO_REG<'Z' ORDER BY M_ZONA,M_ID"));
    Obre(q);
    for (; !q.Eof(); q.Next()) {
        const QString tipus = Text(q.Value(L("M_TIPO_REG"))).trimmed();
        const int index = Enter(q.Value(L("M_ZONA")));
        std::shared_ptr<tVQDadesObjecte> dades;
        if (tipus == u"M") {
            auto m = std::make_shared<tVQDadesDibuixMesa>();
            const int forma = Enter(q.Value(L("M_FORMA")));
            m->NumTaula = Enter(q.Value(L("M_NUMERO")));
            // M_FORMA tells both shape and placement: 1 is square with automatic chairs, 2 is
            // round, and any other value, such as the 4 that GravaPla writes, is square with
            // chairs placed by hand.
            m->TQCadiresPosicionamentAutomatic = forma == 1 || forma == 2;
            m->TQCadiresLeft = Enter(q.Value(L("M_PER_IZQ")));
            m->TQCadiresRight = Enter(q.Value(L("M_PER_DER")));
            m->TQCadiresBottom = Enter(q.Value(L("M_PER_INF")));
            // The row has the total and three sides; there is no column for the top chairs.
            m->TotalCadires = Enter(q.Value(L("M_PERSONAS")));
            m->ObligaTarifa = EnterATarifa(Enter(q.Value(L("M_TARIFA"))));
            m->ObligaSisFact = TextASisFact(Text(q.Value(L("M_SIS_FACT"))));
            m->EsRodona = forma == 2;
            m->TRAnglePrimeraCadira = m->EsRodona ? Enter(q.Value(L("M_PER_ANG"))) : 0;
            dades = m;
        } else if (tipus == u"O") {
            auto o = std::make_shared<tVQDadesDibuixOrnamento>();
            o->Dibujo = Enter(q.Value(L("M_DIBUJO")));
            if (o->Dibujo < 100 || o->Dibujo > 199)
                o->Dibujo = 101;
            o->ColorFijo = TextAColor(Text(q.Value(L("M_COLOR"))), clVQBlanc);
            dades = o;
        } else if (tipus == u"P") {
            auto p = std::make_shared<tVQDadesDibuixParedSuelo>();
            p->Forma = Enter(q.Value(L("M_FORMA")));
            if (p->Forma < 1 || p->Forma > 5)
                p->Forma = 1;
            p->Dibujo = Enter(q.Value(L("M_DIBUJO")));
            // Out-of-range pictures fall back to 201 here, whereas a zone falls back to 200.
            if (p->Dibujo < 200 || p->Dibujo > 299)
                p->Dibujo = 201;
            p->ColorFijo = TextAColor(Text(q.Value(L("M_COLOR"))), clVQBlanc);
            p->AnchoMarco9999 = Enter(q.Value(L("M_LAPIZ_AN")));
            p->ColorMarco = TextAColor(Text(q.Value(L("M_LAPIZ_CO"))), clVQNegre);
            p->AnchoParedInclinada9999 = Enter(q.Value(L("M_PARED_AN")));
            dades = p;
        } else {
            // Rows of an unknown kind do not enter the plan, so saving the loaded plan does not
            // write them again.
            continue;
        }
        // A negative index would pass through the growing loop of ZonaAmbIndex untouched and then
        // be used as a position.
        if (index < 0)
            continue;
        tVQObjectePla o;
        o.Dades = dades;
        o.X = Enter(q.Value(L("M_POS_HOR")));
        o.Y = Enter(q.Value(L("M_POS_VER")));
        o.W = Enter(q.Value(L("M_ANCHURA")));
        o.H = Enter(q.Value(L("M_ALTURA")));
        // A zone that has objects but no row of its own is created here with the defaults.
        ZonaAmbIndex(pla, index).Objectes << o;
    }
    return pla;
}

// Replaces the whole stored plan in one transaction. parAbansFila, when given, receives the row
// number, counted from 1, before that row is written, and stops the save by returning false.
bool GravaPla(dal::Connection& parConnexio, const tVQPla& parPla, QString* parError,
              const std::function<bool(int parFila)>& parAbansFila)
{
    dal::Transaction t(parConnexio);
    // Returns false in every case, so a failing step can roll back, report and leave in one
    // statement.
    const auto falla = [&](const QString& parMotiu) {
        t.Rollback();
        if (parError)
            *parError = parMotiu;
        return false;
    };
    if (!t.Start())
        return falla(t.LastError().message);
    // The delete runs inside the transaction, so a later failure brings the old plan back.
    if (!parConnexio.ExecSQL(L("DELETE FROM KDMES "), {}, &t))
        return falla(parConnexio.LastError().message);
    dal::Query ins(parConnexio,
                   L("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NUMERO,M_NOMBRE,M_PERSONAS,M_PER_IZQ,M_PER_DER,"
                     "M_PER_INF,M_PER_ANG,M_TARIFA,M_SIS_FACT,M_FORMA,M_DIBUJO,M_COLOR,M_LAPIZ_AN,M_LAPIZ_CO,"
                     "M_PARED_AN,M_POS_HOR,M_POS_VER,M_ANCHURA,M_ALTURA) VALUES (:M_ID,:M_TIPO_REG,:M_ZONA,"
                     ":M_NUMERO,:M_NOMBRE,:M_PERSONAS,:M_PER_IZQ,:M_PER_DER,:M_PER_INF,:M_PER_ANG,:M_TARIFA,"
                     ":M_SIS_FACT,:M_FORMA,:M_DIBUJO,:M_COLOR,:M_LAPIZ_AN,:M_LAPIZ_CO,:M_PARED_AN,:M_POS_HOR,"
                     ":M_POS_VER,:M_ANCHURA,:M_ALTURA)"),
                   &t);
    // Numbering runs on from zones to objects: with two zones and three objects, the zones get 1
    // and 2 and the objects 3 to 5.
    int fila = 1;
    const auto escriu = [&](const QVariantMap& parValors) {
        if (parAbansFila && !parAbansFila(fila))
            return falla(QStringLiteral("La fila %1 del plano no se ha podido grabar.").arg(fila));
        // Every column is written: the columns a kind does not use hold 0 or an empty text.
        static const QStringList textos = {L("M_TIPO_REG"), L("M_NOMBRE"), L("M_SIS_FACT"), L("M_COLOR"), L("M_LAPIZ_CO")};
        // The same insert serves all rows, so this also clears the previous row's values. Without
        // it a wall written after a table would keep that table's chairs.
        for (const QString& nom : ins.ParamNames())
            ins.SetParam(nom, textos.contains(nom) ? QVariant(QString()) : QVariant(0));
        ins.SetParam(L("M_ID"), fila);
        for (auto it = parValors.cbegin(); it != parValors.cend(); ++it)
            if (!ins.SetParam(it.key(), it.value()))
                return falla(ins.LastError().message);
        if (!ins.Exec())
            return falla(ins.LastError().message);
        ++fila;
        return true;
    };
    for (int z = 0; z < parPla.size(); ++z) {
        const tVQDadesDibuixZona& d = *parPla[z].Zona;
        if (!escriu({{L("M_TIPO_REG"), L("Z")},
                     {L("M_ZONA"), z},
                     {L("M_NUMERO"), 0},
                     {L("M_NOMBRE"), d.Nom.left(20)},
                     {L("M_DIBUJO"), d.Dibujo},
                     {L("M_COLOR"), ColorAText(d.ColorFijo)},
                     {L("M_PER_IZQ"), d.MostrarPlats ? 0 : 1},
                     {L("M_PERSONAS"), d.EscalaCadiraiPlats},
                     {L("M_TARIFA"), TarifaAEnter(d.ObligaTarifa)},
                     {L("M_SIS_FACT"), SisFactAText(d.ObligaSisFact)}}))
            return false;
    }
    for (int z = 0; z < parPla.size(); ++z) {
        for (const tVQObjectePla& o : parPla[z].Objectes) {
            // An entry without data is skipped and uses up no row number.
            if (!o.Dades)
                continue;
            QVariantMap v{{L("M_ZONA"), z},       {L("M_NUMERO"), 0},       {L("M_POS_HOR"), o.X},
                          {L("M_POS_VER"), o.Y},  {L("M_ANCHURA"), o.W},    {L("M_ALTURA"), o.H}};
            // The casts below rely on TipusObjecte matching the object's real class.
            switch (o.Dades->TipusObjecte()) {
            case tVQDadesObjecte::Mesa: {
                const auto& m = static_cast<const tVQDadesDibuixMesa&>(*o.Dades);
                v[L("M_TIPO_REG")] = L("M");
                v[L("M_NUMERO")] = m.NumTaula;
                v[L("M_NOMBRE")] = QString();
                v[L("M_PERSONAS")] = m.TotalCadires;
                v[L("M_TARIFA")] = TarifaAEnter(m.ObligaTarifa);
                v[L("M_SIS_FACT")] = SisFactAText(m.ObligaSisFact);
                v[L("M_COLOR")] = QString();
                // A round table sets no side counts, which therefore stay at the 0 given by
                // escriu.
                if (m.EsRodona) {
                    v[L("M_FORMA")] = 2;
                    v[L("M_PER_ANG")] = m.TRAnglePrimeraCadira;
                } else {
                    v[L("M_FORMA")] = m.TQCadiresPosicionamentAutomatic ? 1 : 4;
                    v[L("M_PER_IZQ")] = m.TQCadiresLeft;
                    v[L("M_PER_DER")] = m.TQCadiresRight;
                    v[L("M_PER_INF")] = m.TQCadiresBottom;
                }
                break;
            }
            case tVQDadesObjecte::Ornamento: {
                const auto& d = static_cast<const tVQDadesDibuixOrnamento&>(*o.Dades);
                v[L("M_TIPO_REG")] = L("O");
                v[L("M_DIBUJO")] = d.Dibujo;
                v[L("M_COLOR")] = ColorAText(d.ColorFijo);
                break;
            }
            case tVQDadesObjecte::ParedSuelo: {
                const auto& d = static_cast<const tVQDadesDibuixParedSuelo&>(*o.Dades);
                v[L("M_TIPO_REG")] = L("P");
                v[L("M_FORMA")] = d.Forma;
                v[L("M_DIBUJO")] = d.Dibujo;
                v[L("M_COLOR")] = ColorAText(d.ColorFijo);
                v[L("M_LAPIZ_AN")] = d.AnchoMarco9999;
                v[L("M_LAPIZ_CO")] = ColorAText(d.ColorMarco);
                v[L("M_PARED_AN")] = d.AnchoParedInclinada9999;
                break;
            }
            default:
                // Continues the loop over the objects, so a kind with no case here is not written.
                continue;
            }
            // escriu has already rolled back and set the error text, so nothing is left to do but
            // leave.
            if (!escriu(v))
                return false;
        }
    }
    if (!t.Commit())
        return falla(t.LastError().message);
    return true;
}

tConjuntEstatsTaula DonaEstatsDocumentsTaula(dal::Connection& parConnexio, int parTaula, bool& parVaries)
{
    parVaries = false;
    dal::Query q(parConnexio, L("SELECT DISTINCT KDTPV.V_NUM_DOC AS V_NUM_DOC,KDTPL.V_NUM_CAP AS KDTPL_NUM_CAP,"
                                "KDTPV.V_NUM_CAP AS V_NUM_CAP,V_ESTADO\r\nFROM KDTPV\r\nLEFT JOIN KDTPL ON "
                                "(KDTPV.V_NUM_CAP=KDTPL.V_NUM_CAP) AND (KDTPL.V_LINEA=1)\r\nWHERE V_MESA=:taula"));
    q.SetParam(L("taula"), parTaula);
    Obre(q);
    tConjuntEstatsTaula r;
    int files = 0;
    for (; !q.Eof(); q.Next()) {
        ++files;
        const QString estat = Text(q.Value(L("V_ESTADO"))).trimmed();
        // F and C settle the state whatever the lines say. For other values, a first line means
        // occupied and none means reserved.
        if (estat == u"F")
            r.Afegeix(etFacturat);
        else if (estat == u"C")
            r.Afegeix(etCobrat);
        else
            r.Afegeix(q.IsNull(q.FieldIndex(L("KDTPL_NUM_CAP"))) ? etReserva : etOcupat);
    }
    parVaries = files > 1;
    // A table without documents is free, so the set returned is not empty.
    return r.Buit() ? tConjuntEstatsTaula{etLliure} : r;
}

// Gives the state and text of the plan's tables by number, free ones included; parTaula -1 means
// all of them. In price mode the text is an amount, otherwise the number and name.
QMap<int, tVQEstatTaula> CarregaEstatTaules(dal::Connection& parConnexio, bool parModePreu, int parTaula,
                                            const std::function<void()>& parCadaCinc)
{
    QString sql = L("SELECT M_NUMERO,KDTPV.V_ESTADO,KDTPV.V_NUM_CAP,V_TOTAL,V_LINEA,V_NOMBRE,V_NUM_DOC,V_TIP_DOC\r\n"
                    "FROM KDMES\r\nLEFT JOIN KDTPV ON M_NUMERO=V_MESA\r\n"
                    "LEFT JOIN KDTPL ON KDTPV.V_NUM_CAP=KDTPL.V_NUM_CAP AND V_LINEA=1\r\nWHERE (M_TIPO_REG='M')");
    if (parTaula != -1)
        sql += L(" AND (M_NUMERO=:taula)");
    // The grouping below needs the rows of a table to come together.
    sql += L("\r\nORDER BY M_NUMERO,KDTPV.V_NUM_CAP");
    dal::Query q(parConnexio, sql);
    if (parTaula != -1)
        q.SetParam(L("taula"), parTaula);
    Obre(q);
    QMap<int, tVQEstatTaula> r;
    int filaNum = 0;
    // The inner loop does the advancing. Its first test holds for the row that gave numero, so
    // each pass consumes at least one row.
    while (!q.Eof()) {
        const int numero = Enter(q.Value(0));
        tVQEstatTaula e;
        tConjuntEstatsTaula estats;
        Money total;
        int files = 0;
        bool senseDocument = false;
        for (; !q.Eof() && Enter(q.Value(0)) == numero; q.Next()) {
            ++files;
            // The left join gives a table without documents a single row with a null V_NUM_CAP.
            if (q.IsNull(2)) {
                senseDocument = true;
            } else {
                const QString estat = Text(q.Value(1)).trimmed();
                if (estat == u"F")
                    estats.Afegeix(etFacturat);
                else if (estat == u"C")
                    estats.Afegeix(etCobrat);
                else
                    estats.Afegeix(q.IsNull(4) ? etReserva : etOcupat);
                const int numDoc = Enter(q.Value(6));
                const QString tipDoc = Text(q.Value(7));
                // An amount counts when the document number is 0 or the type is present and not
                // "+". Number 12 with type "+" or a null type adds nothing.
                if (numDoc == 0 || (!q.IsNull(7) && tipDoc.trimmed() != u"+")) {
                    const QVariant v = q.Value(3);
                    if (v.metaType() == QMetaType::fromType<Money>())
                        total += v.value<Money>();
                    else if (!v.isNull())
                        total += Money::fromDouble(v.toDouble());
                }
                const QString nom = Text(q.Value(5)).trimmed();
                // With several named documents the last one read stays, which is the one with the
                // highest V_NUM_CAP.
                if (!parModePreu && !nom.isEmpty())
                    e.Info = QString::number(numero) + u'\r' + nom;
            }
            // Counts rows across all tables, so the callback comes at rows 5, 10, 15 and so on,
            // even in the middle of a table.
            if (++filaNum % 5 == 0 && parCadaCinc)
                parCadaCinc();
        }
        e.Estats = estats.Buit() || senseDocument ? tConjuntEstatsTaula{etLliure} : estats;
        e.Dividida = files > 1;
        if (parModePreu && !e.Estats.EsLliure())
            e.Info = FormataImport(true, total) + QStringLiteral(" €");
        // Catches tables without a name and, in price mode, the free ones: they show just their
        // number.
        if (e.Info.isEmpty())
            e.Info = QString::number(numero);
        r.insert(numero, e);
    }
    return r;
}
