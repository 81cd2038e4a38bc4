// Document printing: the loader that reads a document's header and lines into the report, row by
// row.
#include "KD.Operacions.Vendes.Impressio.h"

#include "KD.Operacions.Vendes.Impressio.Intern.h"

using namespace KDVECLIntern;

namespace KDVECLIntern {


// The connection the loader reads on: the context's company connection, which the report's own
// query does not hold (a server engine runs one statement at a time on a connection), else the
// report's (a print queue's run whose context has no company connection open).
dal::Connection* ConnexioLectura(tLLInforme& inf, tZ72DadesDeThread* th)
{
    if (th != nullptr && th->ConnexioEmpresa().Connected())
        return &th->ConnexioEmpresa();
    return inf.ConnexioSQL;
}

void tCarregador::CreaPipe()
{
    tZ72DefTaula def;
    def.Nom = L("KDTEM");
    def.DefCamps.Add(L("ID"), tNumeric, tcNormal, 6, 0, d_Total);
    def.DefCamps.Add(L("L_NUM_CLPR"), tNumeric, tcNormal, 6, 0, d_Total);
    def.DefCamps.Add(L("L_VAL_DESC"), tNumeric, tcNormal, 17, 6, d_Total);
    def.DefCamps.Add(L("L_VAL_CALC"), tNumeric, tcNormal, 13, 3, d_Total);
    def.DefCamps.Add(L("L_IMPORTE"), tMoneda, tcNormal, 13, 2, d_Total);
    def.DefCamps.Add(L("L_REF_PROV"), tCaracter, tcNormal, 16, 0, d_Total);
    def.DefCamps.Add(L("L_NOM_SEC"), tCaracter, tcNormal, 30, 0, d_Total);
    def.DefCamps.Add(L("L_FECH_PAR"), tData, tcNormal, 8, 0, d_Total);
    def.DefCamps.Add(L("L_IVA"), tNumeric, tcNormal, 3, 0, d_Total);
    def.DefCamps.Add(L("L_IMPU_ESP"), tMoneda, tcNormal, 12, 4, d_Total);
    // The point-of-sale layouts of delivery notes and invoices read these.
    def.DefCamps.Add(L("D_NUM_DOC"), tNumeric, tcNormal, 6, 0, d_Total);
    def.DefCamps.Add(L("D_SERIE"), tCaracter, tcNormal, 1, 0, d_Total);
    def.DefCamps.Add(L("D_FECHA"), tCaracter, tcNormal, 10, 0, d_Total);
    def.DefCamps.Add(L("D_TOTAL"), tMoneda, tcNormal, 15, 2, d_Total);
    def.DefCamps.Add(L("L_DESCRIP"), tCaracter, tcNormal, 60, 0, d_Total);
    if (!camps.isEmpty())
        AfegeixCampsDeDataSet(def.DefCamps, camps, false);
    for (const char* c : {"L_CANAL", "L_SERIE", "L_NUM_DOC", "L_LINEA", "L_NUM_ALB", "L_CODIGO"})
        if (def.DefCamps.IndexOf(L(c)) < 0)
            def.DefCamps.Add(L(c), QByteArray(c) == "L_CANAL" || QByteArray(c) == "L_SERIE" || QByteArray(c) == "L_CODIGO"
                                       ? tCaracter
                                       : tNumeric,
                             tcNormal, 13, 0, d_Total);
    v.Pipe = CreaTaulaTemporal(v.Local, def, false);
    if (v.Pipe == nullptr)
        throw Exception(L("No se puede crear la tabla KDTEM"));
    // The pipe holds a row or two at a time, appended, read and taken off at every line: they stay
    // in the process, and SQLite is given them only if something reaches the local connection's SQL.
    v.Pipe->KeepRowsInProcess();
}

void tCarregador::LlegeixFiles()
{
    // The report's line query, adapted to its options as the engine adapts it, its values bound.
    dal::Connection* cx = ConnexioLectura(inf, th);
    if (cx == nullptr || inf.SQL.trimmed().isEmpty())
        return;
    camps.clear();
    try {
        QString sql = AdaptaSQLSegonsOpcions(inf.SQL, inf.Opcions);
        sql = AdaptaSQLaFnQ8(sql, inf.ThreadZ72Ptr);
        sql = AdaptaSQLaMySQL(sql, inf.ThreadZ72Ptr);
        sql = ExecutaNomesLectura_Comprova(sql);
        if (sql.isEmpty())
            return;
        dal::Query q(*cx, sql);
        if (!inf.ParametresSQL.isEmpty()) {
            if (!q.Prepare())
                return;
            for (const QString& nom : q.ParamNames()) {
                const auto it = inf.ParametresSQL.constFind(nom);
                if (it != inf.ParametresSQL.constEnd())
                    q.SetParam(nom, it.value());
            }
        }
        if (!q.Open())
            return;
        // Each name once, the first column that has it: a row takes the values of those columns.
        auto noms = std::make_shared<tColumnesLinia>();
        QList<int> columnes;
        for (int c = 0; c < q.FieldCount(); ++c) {
            camps.append(q.Field(c));
            const QString nom = q.Field(c).name.toUpper();
            if (!noms->Index.contains(nom)) {
                noms->Index.insert(nom, noms->Noms.size());
                noms->Noms.append(nom);
                columnes.append(c);
            }
        }
        const std::shared_ptr<const tColumnesLinia> compartides = std::move(noms);
        for (; !q.Eof(); q.Next()) {
            QVariantList valors;
            valors.reserve(columnes.size());
            for (const int c : columnes)
                valors.append(q.Value(c));
            files.append(tFilaLinia(compartides, std::move(valors)));
        }
        q.Close();
    } catch (const std::exception&) {
        // a series or number no document can have: no lines
        files.clear();
    }
    filesTiquet.clear();
    if (v.Canal == u"TK")
        for (int i = 0; i < files.size(); ++i)
            filesTiquet[FE(files[i], "L_NUM_DOC")].append(i);
}

const QList<int>& tCarregador::FilesTiquet(int parTiquet) const
{
    static const QList<int> cap;
    const auto it = filesTiquet.constFind(parTiquet);
    return it == filesTiquet.cend() ? cap : *it;
}

void tCarregador::LlegeixClientSenseFitxa(int& i)
{
    // Up to four leading lines beginning with "#": name, address, town, tax id.
    for (int pas = 0; pas < 4 && i < files.size(); ++pas) {
        const tFilaLinia& f = files[i];
        const QString d = Text(f.value(L("L_DESCRIP")));
        if (!d.startsWith(u'#'))
            continue;
        ambClientLliure = true;
        const QString a1 = FT(f, "L_ADIC1"), a2 = FT(f, "L_ADIC2");
        switch (pas) {
        case 0: nomLliure = (d.mid(1, 100) + a1).trimmed(); break;
        case 1: domLliure = (d.mid(1) + a1 + a2).trimmed(); break;
        case 2: locLliure = (d.mid(1) + a1 + a2).trimmed(); break;
        default: nifLliure = d.mid(1).trimmed(); break;
        }
        ++i;
    }
}

int tCarregador::DonaIvaLinia(const tFilaLinia& f) const
{
    const int titol = kdimpressio::TitolColumnaIva(compra, v.EsTicket, v.Tarifa, FT(f, "L_SERIE"),
                                                   compra ? v.P_CL_IVA : v.C_CL_IVA);
    if (titol == 0)
        return 0;
    if (titol == 32111)
        return FE(f, "L_DTO_GEN");
    const int t = FE(f, "L_TIPO_IVA");
    if (t >= 1 && t <= 3)
        return int(std::lround(v.NIvas[size_t(t - 1)].toDouble()));
    return 0;
}

Money tCarregador::PreuImpres(const tFilaLinia& f) const
{
    Money preu = FM(f, "L_P_UNIT");
    const QString canalLinia = FT(f, "L_CANAL");
    const bool ticket = canalLinia == u"TK" || v.EsTicket;
    // A consumption prints at the cost it was recorded with: no VAT is added to it.
    if (canalLinia.startsWith(L("C4")) || v.Canal.startsWith(L("C4")))
        return preu;
    const bool ambIva = ticket || (!compra && PreuAmbIvaSegonsNivell(v.Tarifa, th)) ||
                        (canalLinia == u"C3" && !compra &&
                         EsTiquetFacturable(QString::number(FE(f, "L_NUM_CLI")), FT(f, "L_SERIE"), eVenda, true,
                                            Text(matCLI.fBuscaValorOpcio(L("C_SER_FAC"))).trimmed(), th));
    if (ambIva)
        preu = AfegeixIvaEmpresa(NormalitzaTipusIva(FE(f, "L_TIPO_IVA")), th, preu);
    return preu;
}

// Whether a field takes the value whatever it holds, as a value set on it: null, a text, an amount or a
// whole number in a text field, a whole number in a whole-number field, an amount in a numeric one, and
// anything in a field of a kind the pipe keeps as it is given.
bool CampPrenSempre(dal::FieldType parTipus, const QVariant& parValor)
{
    // The same test of null as the pipe's.
    if (!parValor.isValid() || EsVariantNull(parValor))
        return true;
    const int t = parValor.typeId();
    switch (parTipus) {
    case dal::FieldType::Char:
    case dal::FieldType::VarChar:
    case dal::FieldType::TextBlob:
        return t == QMetaType::QString || t == QMetaType::Int || t == qMetaTypeId<Money>();
    case dal::FieldType::SmallInt:
    case dal::FieldType::Integer:
    case dal::FieldType::BigInt: return t == QMetaType::Int;
    case dal::FieldType::Numeric: return t == qMetaTypeId<Money>();
    case dal::FieldType::Boolean:
    case dal::FieldType::Date:
    case dal::FieldType::Time:
    case dal::FieldType::Timestamp: return false;
    default: return true;
    }
}

void tCarregador::AfegeixFila(const tFilaLinia& f, int& i)
{
    MemoryTable& p = *v.Pipe;
    const int ultimaLinia = v.ID > 1 && !p.IsEmpty() ? [&] {
        p.GotoRecNo(int(p.RecordCount()) - 1);
        return Enter(p.Value(L("L_LINEA")));
    }()
                                                     : 0;
    // The pipe's field of each column, worked out once for the rows of the query.
    if (f.Columnes() != columnesPipe || pipeColumnes != &p) {
        columnesPipe = f.Columnes();
        pipeColumnes = &p;
        campsPipe.clear();
        if (columnesPipe)
            for (const QString& nom : columnesPipe->Noms)
                campsPipe.push_back(p.FieldIndex(nom));
        campIdPipe = p.FieldIndex(L("ID"));
    }
    const QVariantList& valors = f.Valors();
    // The row's values go in as one record, shared rather than set field by field (each value the
    // pipe's field holds as it is stays as it came): the number first, each non-null column over it,
    // then the line's own values over those, as the fields would be set one after the other on an
    // empty record. A value its field might refuse is set on the record appended, in its turn.
    const bool unRegistre = p.Tag() <= 0 && campIdPipe >= 0;
    QVariantList registre;
    tardans.clear();
    if (unRegistre) {
        registre = QVariantList(p.FieldCount());
        registre[campIdPipe] = v.ID++;
        for (size_t k = 0; k < campsPipe.size(); ++k)
            if (const int camp = campsPipe[k]; camp >= 0 && !EsNul(valors.at(qsizetype(k))))
                registre[camp] = valors.at(qsizetype(k));
    } else {
        p.Append();
        p.SetValue(L("ID"), v.ID++);
        for (size_t k = 0; k < campsPipe.size(); ++k)
            if (const int camp = campsPipe[k]; camp >= 0 && !EsNul(valors.at(qsizetype(k))))
                p.SetValue(camp, valors.at(qsizetype(k)));
    }
    const auto posa = [&](const QString& nom, const QVariant& valor) {
        if (!unRegistre) {
            p.SetValue(nom, valor);
            return;
        }
        const int camp = p.FieldIndex(nom);
        const bool darrere = std::any_of(tardans.cbegin(), tardans.cend(), [&](const auto& t) { return t.first == nom; });
        if (camp < 0 || darrere || !CampPrenSempre(p.Field(camp).type, valor))
            tardans.emplace_back(nom, valor);
        else
            registre[camp] = valor;
    };
    posa(L("L_LINEA"), ultimaLinia + 1);
    const int pcl = FE(f, "L_NUM_PCL"), cli = FE(f, "L_NUM_CLI"), pro = FE(f, "L_NUM_PRO");
    const int part = pcl != 0 ? pcl : cli != 0 ? cli : pro;
    posa(L("L_NUM_CLPR"), part);
    if (v.Canal == u"C@")
        posa(L("L_NUM_ALB"), FE(f, "L_NUM_DOC"));
    posa(L("D_NUM_DOC"), FE(f, "L_NUM_DOC"));
    posa(L("D_SERIE"), FT(f, "L_SERIE"));
    const QDate data = f.value(L("L_FECH_DOC")).toDate();
    if (!dataLiniaPresa || data != dataLinia) {
        dataLinia = data;
        textDataLinia = data.isValid() ? data.toString(L("dd/MM/yyyy")) : QString();
        dataLiniaPresa = true;
    }
    posa(L("D_FECHA"), textDataLinia);
    QString descripcio = Text(f.value(L("L_DESCRIP")));
    if (!FT(f, "K_DESCRIP").isEmpty())
        descripcio = FT(f, "K_DESCRIP");
    const QString codi = FT(f, "L_CODIGO");
    if (Opcio(o, "canal").startsWith(L("C2PS")) && FT(f, "L_CANAL") == u"C1") {
        posa(L("L_P_UNIT"), QVariant::fromValue(Money()));
        posa(L("L_DTO"), QVariant::fromValue(Money()));
    } else {
        posa(L("L_IVA"), DonaIvaLinia(f));
        const Money preu = PreuImpres(f);
        posa(L("L_IMPORTE"), QVariant::fromValue(CalculaImportLinia(v.Tarifa, FM(f, "L_CANTIDAD"), preu,
                                                                          FM(f, "L_DTO"), FM(f, "L_DTO_GEN"))));
        posa(L("L_P_UNIT"), QVariant::fromValue(preu));
    }
    posa(L("L_REF_PROV"), !FT(f, "Q_REF_PROV").isEmpty() ? FT(f, "Q_REF_PROV") : FT(f, "A_REF_PROV"));
    posa(L("L_NOM_SEC"), FT(f, "S_NOMBRE"));
    // Quantity by the section's formula: both sides use the formula the window uses (S_FORCAN).
    const int costat = compra ? 1 : 0;
    if (!codi.isEmpty() && codi != u"0" && VariablesCombinadesPerFormula(costat, th)) {
        const QString formula = FT(f, "S_FORCAN");
        QString valor;
        AvaluaExpressioDescripcio(descripcio, formula, valor);
        posa(L("L_VAL_DESC"), QVariant::fromValue(TextAMoneda(valor)));
        const QString quantitat = MonedaATextAmbPunt(FM(f, "L_CANTIDAD"));
        posa(L("L_VAL_CALC"), QVariant::fromValue(CalculaQuantitatFormula(
                                        costat, codi, QString::number(FE(f, "L_NUM_CLPR") ? FE(f, "L_NUM_CLPR") : 0),
                                        descripcio, FT(f, "L_ADIC2"), FT(f, "L_ADIC1"), quantitat, quantitat, formula,
                                        false, th ? &th->ConnexioEmpresa() : nullptr)));
    }
    // Special taxes of the line (meat sector, sugared drinks), held in the line variable that
    // carries them, for customers who pay them.
    if (!compra && v.ClientTeImpostosEspecials && (SectorCarniActiu(th) || ImpostSucreActiu(th))) {
        QString impost;
        if (v.OpcionsEspecials1 == topc1_SubCarnics || v.OpcionsEspecials1 == topc1_BegudesEnsucrades)
            impost = FT(f, "L_ADIC1");
        else if (v.OpcionsEspecials2 == topc2_SubCarnics || v.OpcionsEspecials2 == topc2_BegudesEnsucrades)
            impost = FT(f, "L_ADIC2");
        if (!impost.isEmpty())
            posa(L("L_IMPU_ESP"), QVariant::fromValue(TextAMonedaAmbPunt(impost)));
    }
    // An article with a multi-line description: the following line without article gives the
    // description printed.
    if (FE(f, "NUMLINEASMULTI") > 0 && !codi.isEmpty() && codi != u"0" && i + 1 < files.size() &&
        FT(files[i + 1], "L_CODIGO").isEmpty()) {
        descripcio = Text(files[i + 1].value(L("L_DESCRIP")));
        ++i;
    }
    // A continuation line ("~") is joined to its line.
    if (i + 1 < files.size() && FT(files[i + 1], "L_USUARIO") == u"~") {
        descripcio = descripcio.leftJustified(30, u' ', true) + Text(files[i + 1].value(L("L_DESCRIP"))).trimmed();
        ++i;
    }
    // A description ending in "-" prints without it, with no quantity and no price.
    if (descripcio.trimmed().endsWith(u'-')) {
        descripcio = descripcio.trimmed();
        descripcio.chop(1);
        posa(L("L_CANTIDAD"), QVariant::fromValue(Money()));
        posa(L("L_P_UNIT"), QVariant::fromValue(Money()));
        posa(L("L_VAL_CALC"), QVariant::fromValue(Money()));
    }
    posa(L("L_DESCRIP"), descripcio);
    // The total of the document on every row, for the layouts that print it from the rows.
    posa(L("D_TOTAL"), QVariant::fromValue(Money::fromDouble(v.P_TOTAL)));
    if (!unRegistre) {
        if (!p.Post())
            throw Exception(p.LastError().message);
        return;
    }
    // A field the pipe lacks says so before any record is added, as setting it would.
    for (const auto& [nom, valor] : tardans)
        if (p.FieldIndex(nom) < 0)
            p.SetValue(nom, valor);
    if (!p.AppendRecord(std::move(registre)))
        throw Exception(p.LastError().message);
    if (tardans.empty())
        return;
    if (!p.Edit())
        throw Exception(p.LastError().message);
    for (const auto& [nom, valor] : tardans)
        p.SetValue(nom, valor);
    if (!p.Post())
        throw Exception(p.LastError().message);
}

void tCarregador::PosaVariable(const QString& nom, const QVariant& valor, dal::FieldType tipus, int decimals,
                               tLLAvaluador::VariableRepetida* cau)
{
    tLLAvaluador& a = *inf.Avaluador;
    const auto posa = [&](const auto& v) {
        if (cau != nullptr)
            a.AfegeixVariable(*cau, nom, v);
        else
            a.AfegeixVariable(nom, v);
    };
    switch (tipus) {
    case dal::FieldType::Date:
    case dal::FieldType::Timestamp:
    case dal::FieldType::Time:
        posa(DiaFormula(valor.toDate()));
        break;
    case dal::FieldType::Boolean: posa(false); break;
    case dal::FieldType::Char:
    case dal::FieldType::VarChar:
    case dal::FieldType::TextBlob:
    case dal::FieldType::BinaryBlob: posa(Text(valor).trimmed()); break;
    default:
        if (decimals > 0 || valor.metaType() == QMetaType::fromType<Money>() || valor.metaType().id() == QMetaType::Double)
            posa(Real(valor));
        else
            posa(qint32(Enter(valor)));
        break;
    }
}

void tCarregador::CarregaCapcaleraDocument(const tFilaLinia& primera)
{
    if (!inf.Avaluador)
        return;
    const QString canal2 = v.Canal.left(2);
    // An open point-of-sale document has no invoice header yet.
    const bool factura = (canal2 == u"C3" || canal2 == u"P3") && !v.Canal.endsWith(L("_PARK"));
    const bool albara = canal2 == u"C2";
    const QString serie = FT(primera, "L_SERIE").isEmpty() ? v.Serie : FT(primera, "L_SERIE");
    const int numDoc = Enter(o.fBuscaValorOpcio(L("numerodocumento")));
    const int cli = FE(primera, "L_NUM_CLI"), pcl = FE(primera, "L_NUM_PCL"), pro = FE(primera, "L_NUM_PRO");
    const int part = cli != 0 ? cli : pcl != 0 ? pcl : pro;
    const int venedor = FE(primera, "L_NUM_VEN");
    const int idioma = inf.NumeroIdioma;
    // The connection the report reads its lines on (a print queue's run has its own).
    dal::Connection& cx = *ConnexioLectura(inf, th);

    // The header: invoice with its party, work order, or the party itself; values bound.
    QString sql;
    QVariantMap par;
    if (factura) {
        sql = compra ? L("SELECT * FROM KDFAC LEFT JOIN KDPRO ON F_NUM_PRO=P_NUMERO WHERE (F_CANAL=:CANAL) AND "
                         "(F_SERIE=:SERIE) AND (F_NUM_FAC=:NUM)")
                     : L("SELECT * FROM KDFAC LEFT JOIN KDCLI ON F_NUM_CLI=C_NUMERO LEFT JOIN KDVEN ON F_NUM_VEN=V_NUMERO "
                         "WHERE (F_CANAL=:CANAL) AND (F_SERIE=:SERIE) AND (F_NUM_FAC=:NUM)");
        par = {{L("CANAL"), v.Canal.left(1)}, {L("SERIE"), serie}, {L("NUM"), numDoc}};
    } else if (v.Canal == u"C5") {
        sql = L("SELECT * FROM KDOTR LEFT JOIN KDCLI ON T_CLI_NUM=C_NUMERO LEFT JOIN KDVEN ON C_NUM_VEN=V_NUMERO "
                "WHERE (T_NUMERO=:NUM)");
        par = {{L("NUM"), numDoc}};
    } else if (!compra) {
        sql = L("SELECT * FROM ") + (cli == 0 && pcl != 0 ? L("KDPCL") : L("KDCLI")) +
              L(" LEFT JOIN KDVEN ON V_NUMERO=:num_ven WHERE (C_NUMERO=:num_cli_pcl)");
        par = {{L("num_ven"), venedor}, {L("num_cli_pcl"), cli != 0 ? cli : pcl}};
    } else {
        sql = L("SELECT * FROM KDPRO WHERE (P_NUMERO=:num_pro)");
        par = {{L("num_pro"), pro}};
    }
    // The connection, the statement and its values name the row: a document of the range that
    // names the same party and agent takes the row read for the first one.
    QString clau = QString::number(quintptr(&cx)) + QChar(1) + sql;
    for (auto it = par.constBegin(); it != par.constEnd(); ++it)
        clau += QChar(1) + it.key() + QChar(2) + QString::fromLatin1(it.value().typeName()) + QChar(2) + it.value().toString();
    auto llegida = capcaleresLlegides.constFind(clau);
    if (llegida == capcaleresLlegides.constEnd()) {
        // A row not read yet: the statement is kept prepared for the next one.
        if (!consultaCapcalera || &cx != connexioCapcalera || sql != consultaCapcalera->SQL()) {
            consultaCapcalera = std::make_unique<dal::Query>(cx, sql);
            connexioCapcalera = &cx;
        }
        dal::Query& q = *consultaCapcalera;
        q.Close();
        for (auto it = par.constBegin(); it != par.constEnd(); ++it)
            q.SetParam(it.key(), it.value());
        try {
            if (!q.Open())
                throw Exception(q.LastError().message);
        } catch (const std::exception&) {
            consultaCapcalera.reset();
            return;
        }
        tCapcaleraLlegida r;
        QStringList declarades;
        for (const tVarDeclarada& d : VariablesDeclarades)
            declarades << L(d.Nom);
        for (int c = 0; c < q.FieldCount(); ++c) {
            r.Camps.append(q.Field(c));
            r.Noms.append(q.Field(c).name.toUpper());
            if (!declarades.contains(r.Noms.last()))
                r.Variables.append(c);
        }
        if (!q.Eof())
            for (int c = 0; c < q.FieldCount(); ++c)
                r.Fila.append(q.Value(c));
        q.Close();
        // A range names few parties and agents; the rows kept stay few even where each document
        // names its own (they are let go 256 at a time).
        if (capcaleresLlegides.size() >= 256)
            capcaleresLlegides.clear();
        llegida = capcaleresLlegides.insert(clau, std::move(r));
    }
    const tCapcaleraLlegida& cap = *llegida;
    // A document that names another row starts its header afresh, as it does printed alone: the
    // row's columns (the first column of a name wins), nothing of the document before it (another
    // agent, a party whose row is missing). A document that names the row the one before took has
    // that header already.
    if (clau != clauCapcaleraPresa) {
        capcalera.clear();
        midaCapcaleraParts = -1;
        if (!cap.Fila.isEmpty())
            for (qsizetype c = 0; c < cap.Noms.size(); ++c)
                if (!capcalera.contains(cap.Noms[c]))
                    capcalera.insert(cap.Noms[c], cap.Fila[c]);
        clauCapcaleraPresa = clau;
    }
    // The party's fields are given again, and only, when the header has been taken afresh: they are
    // its customer's and supplier's columns and nothing else. Its names are upper case and each
    // once, so the emptied lists take them as they come, in the header's order.
    if (capcalera.size() != midaCapcaleraParts) {
        midaCapcaleraParts = capcalera.size();
        matCLI.Clear();
        matPRO.Clear();
        for (auto it = capcalera.constBegin(); it != capcalera.constEnd(); ++it) {
            if (it.key().startsWith(L("C_")))
                matCLI.fOpcions.append(tZ72Opcio{it.key(), it.value()});
            else if (it.key().startsWith(L("P_")))
                matPRO.fOpcions.append(tZ72Opcio{it.key(), it.value()});
        }
    }
    auto C = [&](const char* c) { return FT(capcalera, c); };

    // Party's VAT class, special taxes and rates.
    v.C_CL_IVA = Opcio(o, "{solodefinirformato}") == u"S" ? L("E") : C("C_CL_IVA");
    v.P_CL_IVA = Opcio(o, "{solodefinirformato}") == u"S" ? L("E") : C("P_CL_IVA");
    v.ClientTeImpostosEspecials = !compra && C("C_IMPU_ESP") == u"S";
    if (!ajustsLlegits) {
        especials1 = DonaTipusVariable1(compra ? 1 : 0, th);
        especials2 = DonaTipusVariable2(compra ? 1 : 0, th);
        OmpleTaulaIvas(th, ivasEmpresa);
        ajustsLlegits = true;
    }
    v.OpcionsEspecials1 = especials1;
    v.OpcionsEspecials2 = especials2;
    v.NIvas = ivasEmpresa;
    v.NIvas[6] = FM(capcalera, compra ? "P_RET_IRPF" : "C_RET_IRPF");
    // An invoice's VAT is the VAT its header holds. The header keeps up to three bands, one per
    // VAT type the lines use, in the order 1, 2, 3, 4, 0: band n is the n-th type used, whatever
    // its number, and carries that type's rates.
    std::array<int, 3> tipusBanda{-1, -1, -1};
    bool capcaleraAmbBandes = false;
    if (factura) {
        bool usat[5] = {false, false, false, false, false};
        for (const tFilaLinia& f : files) {
            const int t = NormalitzaTipusIva(FE(f, "L_TIPO_IVA"));
            if (!FT(f, "L_CODIGO").isEmpty() && t >= 0 && t <= 4 && !FM(f, "L_CANTIDAD").isZero() &&
                !FM(f, "L_P_UNIT").isZero())
                usat[t] = true;
        }
        size_t n = 0;
        for (int t : {1, 2, 3, 4, 0})
            if (usat[t] && n < tipusBanda.size())
                tipusBanda[n++] = t;
        for (int b = 1; b <= 3; ++b) {
            const QByteArray k = QByteArray::number(b);
            if (!FM(capcalera, ("F_B_IMPO" + k).constData()).isZero() || !FM(capcalera, ("F_IMP_IVA" + k).constData()).isZero())
                capcaleraAmbBandes = true;
        }
        for (int b = 0; b < 3 && capcaleraAmbBandes; ++b) {
            const int t = tipusBanda[size_t(b)];
            if (t < 1 || t > 3)
                continue;
            const QByteArray k = QByteArray::number(b + 1);
            v.NIvas[size_t(t - 1)] = FM(capcalera, ("F_T_IVA" + k).constData());
            v.NIvas[size_t(t + 2)] = FM(capcalera, ("F_T_RE" + k).constData());
        }
        if (capcaleraAmbBandes && !FM(capcalera, "F_T_IRPF").isZero())
            v.NIvas[6] = FM(capcalera, "F_T_IRPF");
    }

    // Totals of the document per VAT type, from the lines at the prices they print with; a
    // consumption's total is the sum of its lines at cost.
    tAcumulats ac;
    ac.Inicialitza(!factura);
    Money totalConsum;
    double articles = 0;
    // A range of tickets adds up each ticket on its own.
    const bool perTiquet = v.Canal == u"TK";
    const QList<int>* propies = perTiquet ? &FilesTiquet(FE(primera, "L_NUM_DOC")) : nullptr;
    const qsizetype nFiles = propies ? propies->size() : files.size();
    for (qsizetype k = 0; k < nFiles; ++k) {
        const tFilaLinia& f = files[propies ? propies->at(k) : k];
        articles += Real(f.value(L("L_CANTIDAD")));
        if (FT(f, "L_CODIGO").isEmpty())
            continue;
        const Money import = CalculaImportLinia(v.Tarifa < 0 ? 0 : v.Tarifa, FM(f, "L_CANTIDAD"), PreuImpres(f),
                                                FM(f, "L_DTO"), FM(f, "L_DTO_GEN"));
        totalConsum = ArrodoneixA2Decimals(totalConsum + import);
        ac.SumaParcial(compra ? eCompra : eVenda, factura, serie == u"_",
                       tKDEnumKDLIN_IVA(NormalitzaTipusIva(FE(f, "L_TIPO_IVA"))), FM(f, "L_DTO_GEN"), FM(f, "L_DTO_PP"),
                       FM(f, "L_P_UNIT"), FM(f, "L_CANTIDAD"), import, Money(), Money(), FM(f, "L_DTO"), v.NIvas, matCLI,
                       matPRO, v.EsTicket, serie, v.Tarifa < 0 ? 0 : v.Tarifa, th, true);
    }
    ac.SumaAcumulats(v.NIvas, compra ? eCompra : eVenda, matCLI, matPRO, v.EsTicket, serie == u"_", th);
    inf.Avaluador->AfegeixVariable(L("NUM_ARTICULOS"), articles);

    // The declared variables, then every field of the header tables.
    // Each through its name's cache: the documents of a range set the same ones again.
    static const QStringList nomsDeclarades = [] {
        QStringList r;
        for (const tVarDeclarada& d : VariablesDeclarades)
            r << L(d.Nom);
        return r;
    }();
    variablesDeclarades.resize(size_t(nomsDeclarades.size()));
    for (qsizetype k = 0; k < nomsDeclarades.size(); ++k) {
        if (VariablesDeclarades[k].Moneda)
            inf.Avaluador->AfegeixVariable(variablesDeclarades[size_t(k)], nomsDeclarades[k], 0.0);
        else
            inf.Avaluador->AfegeixVariable(variablesDeclarades[size_t(k)], nomsDeclarades[k], QString());
    }
    // The header's values are looked up again only when the header has taken another row.
    if (clauVariablesCapcalera != clauCapcaleraPresa || variablesCapcalera.size() != size_t(cap.Variables.size())) {
        variablesCapcalera.assign(size_t(cap.Variables.size()), tVariableCapcalera());
        for (qsizetype k = 0; k < cap.Variables.size(); ++k)
            variablesCapcalera[size_t(k)].Valor = capcalera.value(cap.Noms[cap.Variables[k]]);
        clauVariablesCapcalera = clauCapcaleraPresa;
    }
    for (qsizetype k = 0; k < cap.Variables.size(); ++k) {
        const qsizetype c = cap.Variables[k];
        tVariableCapcalera& vc = variablesCapcalera[size_t(k)];
        try {
            PosaVariable(cap.Noms[c], vc.Valor, cap.Camps[c].type, cap.Camps[c].scale, &vc.Cau);
        } catch (...) {
            // a name another variable already holds with another type keeps that one
        }
    }

    // Party data.
    const bool senseFitxa = part == 0;
    RegistraDestinatari(*inf.Avaluador, DestinatariDocument(capcalera, compra, factura, albara, part, v.EsTicket));

    // The document kind's comment.
    QString coment;
    if (v.Canal == u"C0" || v.Canal == u"C@")
        coment = ValorINI(th, "I_COM_PRES");
    else if (v.Canal == u"P1")
        coment = ValorINI(th, "I_COM_PED");
    else if (v.Canal == u"C1")
        coment.clear();
    else if (canal2 == u"C2")
        coment = ValorINI(th, "I_COM_ALB");
    else if (canal2 == u"C3") {
        coment = ValorINI(th, "I_COM_FAC");
        if (ValorINI(th, "I_IVA_CAJA") == u"S") {
            const QString llegenda = TextInforme(idioma, 32116);
            coment = coment.isEmpty() ? llegenda : llegenda + L(" - ") + coment;
        }
    } else if (v.EsTicket)
        coment = ValorINI(th, "I_COM_TICK");
    Var("P_COMENT", coment);

    const bool c4 = canal2 == u"C4";
    const QString classe = compra ? v.P_CL_IVA : v.C_CL_IVA;
    const int titolIva = kdimpressio::TitolColumnaIva(compra, v.EsTicket, v.Tarifa, serie, classe);
    Var("P_COL_IVA", titolIva != 0 && !c4 ? TextInforme(idioma, titolIva) : QString());
    if (!c4) {
        QString titDto;
        const bool nivell5 = !compra && !v.EsTicket && v.Tarifa == 5;
        FormataPercentatge(true, idioma, titDto, nivell5 ? Money() : FM(primera, "L_DTO_GEN"), FM(primera, "L_DTO_PP"));
        Var("P_TITDTO", titDto);
        QString titReq, titIva;
        TextRetencioIva(!compra, matCLI, matPRO, true, idioma, part, v.EsTicket, titReq);
        TextClasseIva(!compra, matCLI, matPRO, true, idioma, part, v.EsTicket, titIva);
        Var("P_TITREQ", titReq);
        Var("P_TITIVA", titIva);
    }
    // The legends of the special taxes: sales to a customer who pays them, with the tax on.
    inf.Avaluador->AfegeixVariable(L("EsCER"), !compra && v.ClientTeImpostosEspecials && SectorCarniActiu(th));
    inf.Avaluador->AfegeixVariable(L("EsIBEE"), !compra && v.ClientTeImpostosEspecials && ImpostSucreActiu(th));

    // VAT bands: the first three types, in the order 1, 2, 3, 0, 4, whose sum is not 0.
    if (!c4) {
        const bool recarrecAmbRetencio = !compra && v.C_CL_IVA == u"R" && !FM(capcalera, "C_RET_IRPF").isZero();
        int banda = 0;
        const char lletres[] = {'A', 'B', 'C'};
        for (int tipus : {1, 2, 3, 0, 4}) {
            if (banda >= 3 || ac.DesglosatIva[size_t(tipus)].Suma.isZero())
                continue;
            const QString l = QString(QChar(lletres[banda]));
            auto nom = [&](const char* p) { return L(p) + l; };
            tAcumulatIva b = ac.DesglosatIva[size_t(tipus)];
            inf.Avaluador->AfegeixVariable(nom("P_SUMA"), b.Suma.toDouble());
            inf.Avaluador->AfegeixVariable(nom("P_DTO"), (std::abs(b.TotDto.toDouble()) + std::abs(b.TotPP.toDouble())));
            const bool especial = EsTipusIvaDepartamentEspecial(tipus, th) && !ValorINI(th, "I_DEP_SUP").isEmpty();
            Money pIva = tipus >= 1 && tipus <= 3 ? v.NIvas[size_t(tipus - 1)] : Money();
            Money pRec = tipus >= 1 && tipus <= 3 ? v.NIvas[size_t(tipus + 2)] : Money();
            if (capcaleraAmbBandes) {
                // The header's band of this type: its base, rates and tax; the surcharge is the
                // surcharge rate's share of the band's tax amount.
                const auto it = std::find(tipusBanda.begin(), tipusBanda.end(), tipus);
                b.Base = b.ImpIva = b.ImpRec = Money();
                pIva = pRec = Money();
                if (it != tipusBanda.end()) {
                    const QByteArray k = QByteArray::number(int(it - tipusBanda.begin()) + 1);
                    b.Base = FM(capcalera, ("F_B_IMPO" + k).constData());
                    pIva = FM(capcalera, ("F_T_IVA" + k).constData());
                    pRec = FM(capcalera, ("F_T_RE" + k).constData());
                    const Money impost = FM(capcalera, ("F_IMP_IVA" + k).constData());
                    b.ImpRec = pRec.isZero() ? Money() : PercentatgeArrodonit(b.Base, pRec, 2);
                    b.ImpIva = impost - b.ImpRec;
                }
            }
            inf.Avaluador->AfegeixVariable(nom("P_BASE"), especial ? 0.0 : b.Base.toDouble());
            Money& factE = banda == 0 ? v.FacturaE_P_IMPRECA : banda == 1 ? v.FacturaE_P_IMPRECB : v.FacturaE_P_IMPRECC;
            if (recarrecAmbRetencio) {
                inf.Avaluador->AfegeixVariable(nom("P_IMPIVA"), (b.ImpIva + b.ImpRec).toDouble());
                factE = b.ImpRec;
                QString t;
                const bool iva = !pIva.isZero() && !b.ImpIva.isZero();
                const bool rec = !pRec.isZero() && !b.ImpRec.isZero();
                if (iva && rec)
                    t = FormataPercentatgeUnDecimal(pIva, false) + u'+' + PercentatgeText(pRec);
                else if (rec)
                    t = PercentatgeText(pRec);
                else
                    t = PercentatgeText(pIva);
                inf.Avaluador->AfegeixVariable(nom("P_IVA"), t);
            } else {
                inf.Avaluador->AfegeixVariable(nom("P_IMPIVA"), b.ImpIva.toDouble());
                inf.Avaluador->AfegeixVariable(nom("P_IMPREC"), b.ImpRec.toDouble());
                factE = Money();
                if (!pIva.isZero() && !b.ImpIva.isZero())
                    inf.Avaluador->AfegeixVariable(nom("P_IVA"), PercentatgeText(pIva));
                if (!pRec.isZero() && !b.ImpRec.isZero())
                    inf.Avaluador->AfegeixVariable(nom("P_REC"), PercentatgeText(pRec));
            }
            ++banda;
        }
        const Money retencio = capcaleraAmbBandes ? FM(capcalera, "F_RET_IRPF") : ac.ImpIRPF;
        if (!retencio.isZero()) {
            Var("P_RECA", PercentatgeText(v.NIvas[6]));
            VarM("P_IMPRECA", retencio);
        }
    }

    // Payment method, terms and bank.
    if (!v.EsTicket)
        Var("P_FORPAGO", TextFormaPago(FT(primera, "L_FOR_PAGO"), compra, false, idioma));
    if (venciments < 0) {
        venciments = 5;
        for (tLLFormula* fo : inf.FormulesBandes()) {
            const QString e = fo->Formula.trimmed().toUpper();
            const qsizetype p = e.indexOf(L("P_FEC_VEN"));
            if (p >= 0)
                venciments = std::max(venciments, TextAEnter(e.mid(p + 9, 3)));
        }
    }
    QStringList imports, dates, ibans, bics;
    bool totsAmbIban = false;
    if (!v.EsTicket && Opcio(o, "{solodefinirformato}") != u"S") {
        if (factura) {
            DonaRebutsFactura(th, compra ? eCompra : eVenda, serie, numDoc, capcalera.value(L("F_FECH_FAC")).toDate(),
                              imports, dates, ibans, bics, totsAmbIban);
        }
    }
    for (int n = 1; n <= venciments; ++n) {
        const QString s = QString::number(n);
        const bool hi = n <= dates.size();
        const QDate d = hi ? QDate::fromString(dates[n - 1], L("dd/MM/yyyy")) : QDate();
        inf.Avaluador->AfegeixVariable(L("P_FEC_VEN") + s, DiaFormula(d));
        inf.Avaluador->AfegeixVariable(L("P_IMP_VEN") + s, hi ? TextAMoneda(imports.value(n - 1)).toDouble() : 0.0);
        inf.Avaluador->AfegeixVariable(L("P_IBAN_VEN") + s, hi ? ibans.value(n - 1) : QString());
        inf.Avaluador->AfegeixVariable(L("P_BIC_VEN") + s, hi ? bics.value(n - 1) : QString());
    }
    if (!compra && !v.EsTicket && serie != u"_" && (!factura || totsAmbIban)) {
        Var("P_ENT_BCO", C("C_ENT_BCO"));
        Var("P_LOC_BCO", C("C_LOC_BCO"));
        if (!C("C_IBAN_BCO").isEmpty()) {
            Var("P_IBAN_BCO", C("C_IBAN_BCO"));
            Var("P_BIC_BCO", C("C_BIC_BCO"));
        }
    }
    const Money total = factura ? FM(capcalera, "F_TOTAL") : c4 ? totalConsum : ac.Total;
    VarM("P_TOTAL", total);
    v.P_TOTAL = total.toDouble();

    // Table data of the restaurant and hotel programs.
    if (ExisteixGLOB() && GLOB().Programa2B() != u"KD") {
        if (o.ExisteixOpcio(L("P_MESA")))
            inf.Avaluador->AfegeixVariable(L("P_MESA"), qint32(Enter(o.fBuscaValorOpcio(L("P_MESA")))));
        if (o.ExisteixOpcio(L("P_PERSONAS")))
            inf.Avaluador->AfegeixVariable(L("P_PERSONAS"), qint32(Enter(o.fBuscaValorOpcio(L("P_PERSONAS")))));
        if (o.ExisteixOpcio(L("HABITACION")))
            Var("P_HABITACI", Opcio(o, "HABITACION"));
        if (o.ExisteixOpcio(L("CLIENTE_MARPUL")))
            inf.Avaluador->AfegeixVariable(L("P_CLI_HOT"), qint32(Enter(o.fBuscaValorOpcio(L("CLIENTE_MARPUL")))));
    }
    bool valorat = Opcio(o, "{ticketSenseValorar}") != u"S";
    if (v.Canal == u"C2")
        valorat = C("C_ALB_VAL") == u"S";
    else if (v.Canal == u"P1")
        valorat = C("P_PED_VAL") == u"S";
    inf.Avaluador->AfegeixVariable(L("VALORADO"), valorat);
    Var("P_DOC", v.Canal == u"C3"   ? serie + u'-' + QString::number(FE(primera, "L_NUM_DOC"))
                 : v.Canal == u"C4" ? QString::number(FE(primera, "L_NUM_ALB"))
                                    : QString::number(FE(primera, "L_NUM_DOC")));

    // Work orders.
    if (v.Canal == u"C5") {
        inf.Avaluador->AfegeixVariable(L("P_NUM_CLPR"), qint32(FE(capcalera, "T_CLI_NUM")));
        Var("P_EMPRESA", C("T_CLI_EMP"));
        Var("P_NOM_FIS", C("C_NOM_FIS"));
        Var("P_DOMICIL", C("T_CLI_DOM"));
        Var("P_LOCALID", C("T_CLI_LOC"));
        Var("P_NIF", C("T_CLI_NIF"));
        Var("P_COMENT", C("T_COMENTAR"));
        Var("P_ART_COD", C("T_ART_COD"));
        Var("P_ART_DESC", C("T_ART_DESC"));
        Var("P_ART_SER", C("T_ART_SER"));
        Var("P_OBS_ORT", C("T_OBSERVAC"));
        v.P_OBS_ORT = Text(capcalera.value(L("T_OBSERVAC")));
        Var("P_CLI_TEL", C("T_CLI_TEL"));
        Var("P_COMENTAR", C("T_COMENTAR"));
        Var("P_ESTADO", C("T_ESTADO"));
        inf.Avaluador->AfegeixVariable(L("P_CLAVE"), qint32(FE(capcalera, "T_CLAVE")));
    }
    // Quotations and templates without a party: the free-text customer.
    if ((v.Canal == u"C@" || v.Canal == u"C0") && senseFitxa && ambClientLliure) {
        Var("P_EMPRESA", nomLliure);
        Var("P_DOMICIL", domLliure);
        Var("P_LOCALID", locLliure);
        Var("P_NIF", nifLliure);
    }
    v.CapcaleraLlegida = true;
}

void tCarregador::FoldFacturaGlobal()
{
    MemoryTable& p = *v.Pipe;
    // Rows grouped by delivery note: one row per VAT rate with its sum, the first carrying the
    // delivery note's heading.
    struct Grup {
        int Albara = 0;
        QDate Data;
        QMap<int, Money> Sumes;
    };
    QList<Grup> grups;
    p.First();
    for (; !p.Eof(); p.Next()) {
        const int alb = Enter(p.Value(L("L_NUM_ALB")));
        if (grups.isEmpty() || grups.last().Albara != alb) {
            grups.append({alb, p.Value(L("L_FECH_DOC")).toDate(), {}});
        }
        grups.last().Sumes[Enter(p.Value(L("L_IVA")))] += Moneda(p.Value(L("L_IMPORTE")));
    }
    p.First();
    while (!p.Eof())
        if (!p.Delete())
            break;
    v.ID = 1;
    int linia = 0;
    for (const Grup& g : grups) {
        bool primera = true;
        for (auto it = g.Sumes.constEnd(); it != g.Sumes.constBegin();) {
            --it;
            if (it.value().isZero())
                continue;
            p.Append();
            p.SetValue(L("ID"), v.ID++);
            p.SetValue(L("L_LINEA"), ++linia);
            p.SetValue(L("L_CODIGO"), QString());
            p.SetValue(L("L_DESCRIP"), primera ? TextInforme(inf.NumeroIdioma, 32171) + u' ' + QString::number(g.Albara) +
                                                     u' ' + g.Data.toString(L("dd/MM/yy"))
                                               : QString());
            p.SetValue(L("L_NUM_ALB"), 0);
            p.SetValue(L("L_IVA"), it.key());
            p.SetValue(L("L_DTO"), QVariant::fromValue(Money()));
            p.SetValue(L("L_CANTIDAD"), QVariant::fromValue(Money()));
            p.SetValue(L("L_P_UNIT"), QVariant::fromValue(Money()));
            p.SetValue(L("L_IMPORTE"), QVariant::fromValue(it.value()));
            p.SetValue(L("D_SERIE"), v.Serie);
            p.SetValue(L("D_NUM_DOC"), Enter(o.fBuscaValorOpcio(L("numerodocumento"))));
            if (!p.Post())
                throw Exception(p.LastError().message);
            primera = false;
        }
    }
}

void tCarregador::SaltaComentarisInterns()
{
    while (interns && seguent < files.size() && FT(files[seguent], "L_CODIGO").isEmpty() &&
           Text(files[seguent].value(L("L_DESCRIP"))).startsWith(u'-')) {
        if (seguent + 1 < files.size() && FT(files[seguent + 1], "L_USUARIO") == u"~")
            ++seguent;
        ++seguent;
    }
}

// Room for a picture: the picture of an article printed on a line may reach below its band.
// Before a line whose article has a card picture of its own, empty rows (one detail band each)
// are appended while the height the previous picture still covers is above 0, so that the two
// pictures do not overlap. Answers how many were appended.
int tCarregador::AfegeixEspaiImatge(const tFilaLinia& f)
{
    if (!inf.CalFerTestSaltPlanaSiImatgeMassaGran || th == nullptr || !tKDVECLImpressio::OnArticleAmbImatgeFitxa)
        return 0;
    double resta = inf.HeightCmOcupatPerImatgeAnterior;
    double banda = 0;
    for (int b = 0; b < inf.Bandas->Count() && banda <= 0; ++b)
        if (inf.Bandas->fGetBanda(b)->TipoBanda == tLLTB_Detalle)
            banda = inf.Bandas->fGetBanda(b)->HeightCm;
    const QString codi = FT(f, "L_CODIGO");
    if (resta <= 0 || banda <= 0 || codi.isEmpty() || codi == u"0" || !tKDVECLImpressio::OnArticleAmbImatgeFitxa(*th, codi))
        return 0;
    MemoryTable& p = *v.Pipe;
    int n = 0;
    for (; resta > 0; resta -= banda, ++n) {
        int ultimaLinia = 0;
        if (!p.IsEmpty()) {
            p.GotoRecNo(int(p.RecordCount()) - 1);
            ultimaLinia = Enter(p.Value(L("L_LINEA")));
        }
        p.Append();
        p.SetValue(L("ID"), v.ID++);
        p.SetValue(L("L_LINEA"), ultimaLinia + 1);
        p.SetValue(L("L_NUM_ALB"), FE(f, "L_NUM_ALB"));
        if (!p.Post())
            throw Exception(p.LastError().message);
    }
    return n;
}

bool tCarregador::AfegeixSeguent(int* parBuides)
{
    SaltaComentarisInterns();
    if (seguent >= files.size())
        return false;
    const tFilaLinia f = files[seguent];
    if (capcaleraPendent) {
        // The header first: the lines' VAT column follows the party's class and rates.
        CarregaCapcaleraDocument(f);
        capcaleraPendent = false;
    }
    const int buides = AfegeixEspaiImatge(f);
    if (parBuides != nullptr)
        *parBuides = buides;
    AfegeixFila(f, seguent);
    ++seguent;
    return true;
}

void tCarregador::Retalla(int parBuides)
{
    // Only the rows just appended (the empty rows before a picture and the line) and the one
    // before them stay; the engine is told how many rows went from the front, so that its way
    // back to the last row read still finds that row. The first row appended is the current one.
    MemoryTable& p = *v.Pipe;
    const int actual = v.ID - 1 - parBuides;
    int tretes = 0;
    while (p.GotoRecNo(0) && Enter(p.Value(L("ID"))) < actual - 1) {
        if (!p.Delete())
            break;
        ++tretes;
    }
    if (tretes > 0)
        o.fPosaValorOpcio(L("{FilasPIPEQuitadas}"), Enter(o.fBuscaValorOpcio(L("{FilasPIPEQuitadas}"))) + tretes);
    p.GotoRecNo(int(p.RecordCount()) - 1 - parBuides);
}

void tCarregador::Primer()
{
    compra = v.Canal.startsWith(u'P');
    LlegeixFiles();
    if (v.Pipe == nullptr)
        CreaPipe();
    else {
        v.Pipe->First();
        while (!v.Pipe->Eof())
            if (!v.Pipe->Delete())
                break;
    }
    v.ID = 1;
    seguent = 0;
    capcaleraPendent = true;
    const QString canal = v.Canal;
    // The party of quotations and templates without one: the free-text customer.
    if ((canal == u"C@" || canal == u"C0") && !files.isEmpty()) {
        const int pcl = FE(files[0], "L_NUM_PCL");
        const int part = pcl != 0 ? pcl : FE(files[0], "L_NUM_CLI");
        if (part == 0)
            LlegeixClientSenseFitxa(seguent);
    }
    interns = canal.startsWith(L("C3")) || canal.startsWith(L("P3")) || canal.startsWith(L("TK"));
    global = o.fBuscaValorOpcio(L("{factura_global}")).toString() == u"S";
    // The letterhead alone prints once, from one row that holds no line.
    senseLinies = Opcio(o, "{solodefinirformato}") == u"S" || (canal == u"C5" && files.isEmpty()) ||
                  canal == u"TK_MEMBRETE";
    if (senseLinies) {
        v.Pipe->Append();
        v.Pipe->SetValue(L("ID"), v.ID++);
        v.Pipe->Post();
        CarregaCapcaleraDocument(files.isEmpty() ? tFilaLinia() : files[0]);
        capcaleraPendent = false;
    } else if (global) {
        while (AfegeixSeguent()) {
        }
        FoldFacturaGlobal();
        MemoryTable& p = *v.Pipe;
        for (p.First(); !p.Eof(); p.Next()) {
            p.Edit();
            p.SetValue(L("D_TOTAL"), QVariant::fromValue(Money::fromDouble(v.P_TOTAL)));
            p.Post();
        }
    } else {
        AfegeixSeguent();
    }
    SaltaComentarisInterns();
    v.QuedenLinies = !senseLinies && !global && seguent < files.size();
    v.Pipe->First();
}

void tCarregador::CapcaleraTiquetSeguent()
{
    MemoryTable* p = v.Pipe;
    if (p == nullptr || v.Canal != u"TK")
        return;
    const int pos = p->RecNo();
    const int actual = p->Eof() ? -1 : Enter(p->Value(L("L_NUM_DOC")));
    int seguent = -1;
    if (p->Next() && !p->Eof())
        seguent = Enter(p->Value(L("L_NUM_DOC")));
    if (pos >= 0)
        p->GotoRecNo(pos);
    if (seguent < 0 || seguent == actual)
        return;
    const QList<int>& propies = FilesTiquet(seguent);
    if (!propies.isEmpty()) {
        o.fPosaValorOpcio(L("numerodocumento"), seguent);
        CarregaCapcaleraDocument(files[propies.first()]);
    }
}

void tCarregador::Seguent()
{
    int buides = 0;
    if (senseLinies || global || !AfegeixSeguent(&buides)) {
        v.QuedenLinies = false;
        return;
    }
    Retalla(buides);
    SaltaComentarisInterns();
    v.QuedenLinies = seguent < files.size();
}

}  // namespace KDVECLIntern
