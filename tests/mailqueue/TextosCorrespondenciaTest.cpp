// The correspondence text library on every engine: what each user sees, the name dialog's
// operations with their refusals, renaming and deleting folders among other users' private rows,
// stored contents and the search by name and content (matching what the rich-text reader reads).
#include "EmpresaProva.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Operacions.Correspondencia_B.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

QStringList C(const char* s) { return s[0] ? L(s).split(u'/') : QStringList(); }

class TextosCorrespondencia : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        ASSERT_TRUE(context.ObraBDTextesiAnnexes());
        ASSERT_TRUE(Comu().ExecSQL(L("DELETE FROM TEXTOS")));
        b = std::make_unique<tZ72Correspondencia_B>(&context);
        Com(L("X"));
    }
    dal::Connection& Comu() { return context.ConnexioTextesiAnnexes(); }
    void Com(const QString& usuari, bool supervisorReal = false) { b->PosaUsuari(usuari, supervisorReal, supervisorReal); }
    // A row written directly, as another program would have left it.
    void Fila(const char* cami, const char* nom, const char* acces, const char* usuari, const QByteArray& text = {})
    {
        QVariantMap p;
        const QStringList c = C(cami);
        for (int n = 1; n <= 5; ++n)
            p.insert(L("C") + QString::number(n), NivellCami(c, n));
        p.insert(L("N"), L(nom));
        p.insert(L("A"), L(acces));
        p.insert(L("U"), L(usuari));
        p.insert(L("T"), text.isEmpty() ? QVariant() : QVariant(text));
        ASSERT_TRUE(Comu().ExecSQL(L("INSERT INTO TEXTOS (X_CARPETA1,X_CARPETA2,X_CARPETA3,X_CARPETA4,X_CARPETA5,X_NOMBRE,"
                                     "X_ACCESO,X_USUARIO,X_TEXTO) VALUES (:C1,:C2,:C3,:C4,:C5,:N,:A,:U,:T)"),
                                   p))
            << Comu().LastError().message.toStdString();
    }
    QStringList Carpetes()
    {
        QStringList r;
        for (const auto& f : b->DonaCarpetes(QString()))
            r << f.Cami().join(u'/');
        return r;
    }
    QStringList Textos(const char* cami)
    {
        QStringList r;
        for (const auto& t : b->DonaTextosDeCarpeta(b->UsuariLectura(), C(cami)))
            r << t.X_NOMBRE;
        return r;
    }
    // Every row as "path|name|access|owner", in key order.
    QStringList Files()
    {
        QStringList r;
        dal::Query q(Comu(), L("SELECT X_CARPETA1,X_CARPETA2,X_CARPETA3,X_CARPETA4,X_CARPETA5,X_NOMBRE,X_ACCESO,"
                               "X_USUARIO FROM TEXTOS ORDER BY X_CARPETA1,X_CARPETA2,X_CARPETA3,X_CARPETA4,X_CARPETA5,"
                               "X_NOMBRE"));
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next()) {
            QStringList cami;
            for (int i = 0; i < 5; ++i)
                cami << q.Value(i).toString().trimmed();
            r << NormalitzaCami(cami).join(u'/') + u'|' + q.Value(5).toString().trimmed() + u'|' +
                     q.Value(6).toString().trimmed() + u'|' + q.Value(7).toString().trimmed();
        }
        return r;
    }
    tZ72ResultatTextos Op(bool carpeta, const char* operacio, const char* cami, const char* anterior, const char* nom,
                          const char* acces = "U", const char* accesAnterior = "U")
    {
        tZ72OperacioTextos o;
        o.Carpeta = carpeta;
        o.Operacio = L(operacio);
        o.Cami = C(cami);
        o.NomAnterior = L(anterior);
        o.Nom = L(nom);
        o.Acces = L(acces);
        o.AccesAnterior = L(accesAnterior);
        o.Usuari = b->UsuariConnectat();
        o.Data = QDate(2026, 12, 16);
        return b->ExecutaOperacio(o);
    }
    std::unique_ptr<tZ72Correspondencia_B> b;
};

TEST_P(TextosCorrespondencia, WhatEachUserSees)
{
    Fila("A", "", "U", "X");
    Fila("A/B", "", "R", "Y");
    Fila("P", "", "V", "Y");  // Y's private folder
    Fila("Q", "", "V", "x");  // X's, owner written in another case
    Fila("A", "Carta d'O'Neil", "U", "X");
    Fila("A", "Privada Y", "V", "Y");
    Fila("A", "Reservada", "R", "Y");
    Fila("A", "Rara", "?", "Y");  // an unknown code reads as "U"
    Fila("", "En la raiz", "U", "X");
    struct Cas {
        const char* usuari;
        bool supervisorReal;
        const char* carpetes;
        const char* textosA;
    } casos[] = {
        {"X", false, "A,A/B,Q", "Carta d'O'Neil,Rara,Reservada"},
        {"Y", false, "A,A/B,P", "Carta d'O'Neil,Privada Y,Rara,Reservada"},
        // A real supervisor sees every text but never another user's private folder.
        {"S", true, "A,A/B", "Carta d'O'Neil,Privada Y,Rara,Reservada"},
    };
    for (const Cas& c : casos) {
        Com(L(c.usuari), c.supervisorReal);
        EXPECT_EQ(Carpetes().join(u','), L(c.carpetes)) << c.usuari;
        EXPECT_EQ(Textos("A").join(u','), L(c.textosA)) << c.usuari;
        EXPECT_EQ(Textos("").join(u','), L("En la raiz")) << c.usuari;
    }
    Com(L("X"));
    const auto textos = b->DonaTextosDeCarpeta(L("X"), C("A"));
    ASSERT_EQ(textos.size(), 3u);
    EXPECT_EQ(textos[1].X_ACCESO, L("U"));
    EXPECT_EQ(textos[2].X_ACCESO, L("R"));
    EXPECT_EQ(textos[2].X_USUARIO, L("Y"));
    EXPECT_TRUE(textos[0].X_TEXTO.isEmpty());
    // Read with their contents (the content search's one statement a folder): the same rows,
    // each with its own rich text.
    // Stored by its owner: X may not change Y's "R" text.
    Com(L("Y"));
    ASSERT_TRUE(b->GravaContingutTexte(L("Reservada"), C("A"), QByteArray("{\\rtf1 reservada}")));
    Com(L("X"));
    const auto amb = b->DonaTextosDeCarpeta(L("X"), C("A"), true);
    ASSERT_EQ(amb.size(), 3u);
    for (size_t i = 0; i < amb.size(); ++i) {
        EXPECT_EQ(amb[i].X_NOMBRE, textos[i].X_NOMBRE);
        EXPECT_EQ(amb[i].X_TEXTO, b->DonaContingutTexte(amb[i].X_NOMBRE, C("A"))) << amb[i].X_NOMBRE.toStdString();
    }
    EXPECT_EQ(amb[2].X_TEXTO, QByteArray("{\\rtf1 reservada}"));
    EXPECT_EQ(b->DonaCarpetesDeCarpeta(QString(), C("A")).size(), 1u);
    EXPECT_EQ(b->DonaCarpetesDeCarpeta(QString(), C("")).size(), 2u);  // A and Q
}

TEST_P(TextosCorrespondencia, NameDialogOperations)
{
    Fila("A", "", "U", "X");
    Fila("A/B", "", "U", "X");
    Fila("A/B/C", "", "U", "X");
    const QString n80(80, u'n'), n81(81, u'n');
    struct Cas {
        bool carpeta;
        const char* operacio;
        const char* cami;
        const char* anterior;
        const char* nom;
        tZ72ResultatTextos esperat;
        const char* fila;  // a row that must exist afterwards ("" none)
    } casos[] = {
        {true, "alta", "A/B/C", "", "D", rtt_Ok, "A/B/C/D||U|X"},
        {true, "alta", "A/B/C/D", "", "E", rtt_Ok, "A/B/C/D/E||U|X"},
        {true, "alta", "A/B/C/D/E", "", "F", rtt_MassaNivells, ""},
        {true, "alta", "A", "", "0123456789abcdef", rtt_NomMassaLlarg, ""},
        {true, "alta", "A", "", "   ", rtt_NomBuit, ""},
        {true, "alta", "A", "", "B", rtt_Duplicat, ""},
        {true, "alta", "", "", "L'Hospitalet", rtt_Ok, "L'Hospitalet||U|X"},
        {false, "alta", "A/B", "", "Carta d'O'Neil", rtt_Ok, "A/B|Carta d'O'Neil|U|X"},
        {false, "alta", "A/B", "", "Carta d'O'Neil", rtt_Duplicat, ""},
        {false, "alta", "A", "", "", rtt_NomBuit, ""},
        {false, "edicion", "A/B", "Carta d'O'Neil", "Carta ' 2", rtt_Ok, "A/B|Carta ' 2|U|X"},
        {false, "edicion", "A/B", "No hi es", "Nova", rtt_NoExisteix, ""},
        {false, "baja", "A/B", "Carta ' 2", "", rtt_Ok, ""},
        {false, "baja", "A/B", "Carta ' 2", "", rtt_NoExisteix, ""},
    };
    for (const Cas& c : casos) {
        const auto abans = Files();
        const tZ72ResultatTextos r = Op(c.carpeta, c.operacio, c.cami, c.anterior, c.nom);
        EXPECT_EQ(r, c.esperat) << c.operacio << " " << c.cami << " " << c.nom;
        if (r != rtt_Ok) {
            EXPECT_EQ(Files(), abans) << "nothing half-stored: " << c.nom;
        }
        if (c.fila[0]) {
            EXPECT_TRUE(Files().contains(L(c.fila))) << c.fila << "\n" << Files().join(u'\n').toStdString();
        }
    }
    EXPECT_EQ(Op(false, "alta", "A", "", n80.toUtf8().constData()), rtt_Ok);
    EXPECT_EQ(Op(false, "alta", "A", "", n81.toUtf8().constData()), rtt_NomMassaLlarg);
    // The fourth level went into X_CARPETA4.
    {
        dal::Query q(Comu(), L("SELECT COUNT(*) FROM TEXTOS WHERE X_CARPETA4=:D AND X_CARPETA5='' AND X_NOMBRE=''"));
        q.SetParam(L("D"), L("D"));
        ASSERT_TRUE(q.Open());
        EXPECT_EQ(q.Value(0).toInt(), 1);
    }
    // Rights: another user may not change an "R" text, nor delete one of "V" he owns unless supervisor.
    Fila("A", "Reservada", "R", "Y");
    Fila("A", "Meva", "V", "X");
    EXPECT_EQ(Op(false, "edicion", "A", "Reservada", "Altra", "R", "R"), rtt_SenseDrets);
    EXPECT_EQ(Op(false, "baja", "A", "Reservada", ""), rtt_SenseDrets);
    EXPECT_EQ(Op(false, "edicion", "A", "Meva", "Meva 2", "V", "V"), rtt_Ok);
    EXPECT_EQ(Op(false, "baja", "A", "Meva 2", ""), rtt_SenseDrets);
    // A changed access code makes the user the owner.
    Com(L("Y"));
    EXPECT_EQ(Op(false, "edicion", "A", "Reservada", "Reservada", "U", "R"), rtt_Ok);
    EXPECT_TRUE(Files().contains(L("A|Reservada|U|Y")));
    Com(L("Z"));
    EXPECT_EQ(Op(false, "edicion", "A", "Reservada", "Reservada", "R", "U"), rtt_Ok);
    EXPECT_TRUE(Files().contains(L("A|Reservada|R|Z")));
}

// Who may change and delete another user's text. The texts live in the installation's common
// database, shared by every company: a company supervisor has no more rights over another user's
// text than anyone, the installation's supervisor has them all. Each case is tried through the
// back end's own writes (the content, the name dialog's change and deletion), never only by asking.
TEST_P(TextosCorrespondencia, OtherUsersTextsAreTheInstallationSupervisorsToChange)
{
    struct Usuari {
        const char* Nom;
        bool Supervisor, SupervisorReal;
    };
    const Usuari propietari{"Y", false, false}, altre{"X", false, false}, supervisorEmpresa{"C", true, false},
        supervisorReal{"S", true, true};
    struct Cas {
        Usuari Qui;
        const char* Acces;  // of Y's text
        bool Canvia, Esborra;
    } casos[] = {
        {propietari, "U", true, true},          {propietari, "R", true, true},
        {propietari, "V", true, false},         {altre, "U", true, true},
        {altre, "R", false, false},             {altre, "V", false, false},
        {supervisorEmpresa, "U", true, true},   {supervisorEmpresa, "R", false, false},
        {supervisorEmpresa, "V", false, false}, {supervisorReal, "U", true, true},
        {supervisorReal, "R", true, true},      {supervisorReal, "V", true, true},
    };
    const QByteArray abans = "{\\rtf1 de Y}", despres = "{\\rtf1 cambiado}";
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.Qui.Nom) + " on an \"" + c.Acces + "\" text of Y");
        ASSERT_TRUE(Comu().ExecSQL(L("DELETE FROM TEXTOS")));
        Fila("A", "", "U", "Y");
        Fila("A", "Carta", c.Acces, "Y", abans);
        b->PosaUsuari(L(c.Qui.Nom), c.Qui.Supervisor, c.Qui.SupervisorReal);
        EXPECT_EQ(b->PotEditar(L(c.Acces), L("Y")), c.Canvia);
        EXPECT_EQ(b->PotEsborrar(L(c.Acces), L("Y")), c.Esborra);
        tZ72ResultatTextos r = rtt_Error;
        EXPECT_EQ(b->GravaContingutTexte(L("Carta"), C("A"), despres, &r), c.Canvia);
        EXPECT_EQ(r, c.Canvia ? rtt_Ok : rtt_SenseDrets);
        EXPECT_EQ(b->DonaContingutTexte(L("Carta"), C("A")), c.Canvia ? despres : abans);
        EXPECT_EQ(Op(false, "edicion", "A", "Carta", "Carta 2", c.Acces, c.Acces), c.Canvia ? rtt_Ok : rtt_SenseDrets);
        const char* nom = c.Canvia ? "Carta 2" : "Carta";
        EXPECT_EQ(Op(false, "baja", "A", nom, ""), c.Esborra ? rtt_Ok : rtt_SenseDrets);
        EXPECT_EQ(Files().size(), c.Esborra ? 1 : 2) << Files().join(u',').toStdString();
    }
}

TEST_P(TextosCorrespondencia, RenamingAndDeletingFoldersAmongPrivateRows)
{
    Fila("A", "", "U", "X");
    Fila("A/B", "", "U", "X");
    Fila("A/B/C", "", "R", "W");
    Fila("A/B", "Comun", "U", "X");
    Fila("A/B/C", "De Y", "V", "Y");
    Fila("A/BB", "", "U", "X");  // a sibling whose name starts the same: untouched
    // Level 2 renamed with a new access code: the folder's own row takes code and owner; the
    // rows below take the new name and keep theirs.
    EXPECT_EQ(Op(true, "edicion", "A/B", "", "B2", "R", "U"), rtt_Ok);
    EXPECT_EQ(Files(), QStringList({L("A||U|X"), L("A/B2||R|X"), L("A/B2|Comun|U|X"), L("A/B2/C||R|W"),
                                    L("A/B2/C|De Y|V|Y"), L("A/BB||U|X")}));
    // Renaming onto a sibling breaks the key: refused, nothing changed.
    const auto abans = Files();
    EXPECT_EQ(Op(true, "edicion", "A/B2", "", "BB", "R", "R"), rtt_Duplicat);
    EXPECT_EQ(Files(), abans);
    // Deleting a folder that holds a private text of Y is refused for X and a real supervisor
    // alike: a supervisor sees the text, X does not; the private folder of Y hides it from both.
    EXPECT_EQ(Op(true, "baja", "A", "", ""), rtt_ContingutOcult);
    EXPECT_EQ(Files(), abans);
    Com(L("S"), true);
    EXPECT_EQ(Op(true, "baja", "A/B2", "", ""), rtt_Ok);  // the supervisor sees Y's text
    EXPECT_EQ(Files(), QStringList({L("A||U|X"), L("A/BB||U|X")}));
    Fila("A/BB/P", "", "V", "Y");
    EXPECT_EQ(Op(true, "baja", "A/BB", "", ""), rtt_ContingutOcult);
    Com(L("Y"));
    EXPECT_EQ(Op(true, "baja", "A", "", ""), rtt_Ok);
    EXPECT_TRUE(Files().isEmpty());
    // The root is no row: nothing to rename.
    EXPECT_EQ(Op(true, "edicion", "", "", "R"), rtt_Ok);
    EXPECT_TRUE(Files().isEmpty());
}

// A public folder that holds another user's reserved text (or reserved folder) is deleted only by
// those who may delete all it holds: its owner, when the reserved rows are all his, and the
// installation's supervisor. Anyone else, a company supervisor too, is refused and nothing goes.
TEST_P(TextosCorrespondencia, AFolderHoldingOtherUsersReservedTextsIsDeletedOnlyByWhoMayDeleteThem)
{
    struct Usuari {
        const char* Nom;
        bool Supervisor, SupervisorReal;
    };
    const struct Cas {
        const char* Nom;
        Usuari Qui;
        bool AmbCarpetaDeW;  // a reserved folder of W below, besides Y's reserved text
        tZ72ResultatTextos Resultat;
    } casos[] = {
        {"another user", {"X", false, false}, false, rtt_ContingutReservat},
        {"a company supervisor", {"C", true, false}, false, rtt_ContingutReservat},
        {"the text's owner", {"Y", false, false}, false, rtt_Ok},
        {"the text's owner, with W's folder below", {"Y", false, false}, true, rtt_ContingutReservat},
        {"the installation's supervisor", {"S", true, true}, true, rtt_Ok},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        ASSERT_TRUE(Comu().ExecSQL(L("DELETE FROM TEXTOS")));
        Fila("A", "", "U", "X");
        Fila("A", "Comun", "U", "X");
        Fila("A/B", "", "U", "X");
        Fila("A/B", "Reservado", "R", "Y", "{\\rtf1 de Y}");
        if (c.AmbCarpetaDeW)
            Fila("A/W", "", "R", "W");
        const QStringList abans = Files();
        b->PosaUsuari(L(c.Qui.Nom), c.Qui.Supervisor, c.Qui.SupervisorReal);
        EXPECT_EQ(Op(true, "baja", "A", "", ""), c.Resultat);
        EXPECT_EQ(Files(), c.Resultat == rtt_Ok ? QStringList() : abans) << Files().join(u',').toStdString();
    }
}

TEST_P(TextosCorrespondencia, ContentsAreStoredOnlyForTextsThatExist)
{
    Fila("A", "", "U", "X");
    ASSERT_EQ(Op(false, "alta", "A", "", "D'Artagnan"), rtt_Ok);
    const QByteArray rtf = "{\\rtf1\\ansi Se\\'f1or m\\'edo \\u8364? ' \\par}";
    EXPECT_TRUE(b->GravaContingutTexte(L("D'Artagnan"), C("A"), rtf));
    EXPECT_EQ(b->DonaContingutTexte(L("D'Artagnan"), C("A")), rtf);
    // The same content again still counts as stored.
    EXPECT_TRUE(b->GravaContingutTexte(L("D'Artagnan"), C("A"), rtf));
    // A text deleted meanwhile: reported, nothing stored anywhere.
    EXPECT_FALSE(b->GravaContingutTexte(L("Borrado"), C("A"), rtf));
    EXPECT_FALSE(b->GravaContingutTexte(L("D'Artagnan"), C(""), rtf));
    EXPECT_TRUE(b->DonaContingutTexte(L("Borrado"), C("A")).isEmpty());
    EXPECT_EQ(Files().size(), 2);
}

QByteArray Rtf(const char* text) { return QByteArray("{\\rtf1\\ansi ") + text + "\\par}"; }

TEST_P(TextosCorrespondencia, SearchByNameAndContent)
{
    Fila("A", "", "U", "X");
    Fila("A/A1", "", "U", "X");
    Fila("B", "", "U", "X");
    Fila("P", "", "V", "Y");
    Fila("", "Informe raiz", "U", "X", Rtf("nada"));
    Fila("A", "Nota.informe", "U", "X", Rtf("Pedido de hola grande mundo"));
    Fila("A/A1", "Informe.rtf", "U", "X", Rtf("x"));
    Fila("B", "Informe B", "U", "X", Rtf("x"));
    Fila("B", "Privado", "V", "Y", Rtf("hola mundo"));
    Fila("P", "Informe oculto", "U", "Y", Rtf("hola mundo"));
    struct Cas {
        const char* usuari;
        bool supervisorReal;
        const char* inici;
        const char* valor;
        bool subdirs, contingut;
        const char* trobats;
    } casos[] = {
        // A subfolder of the start folder before its later sibling; the extension is left out.
        {"X", false, "", "informe", true, false, "/Informe raiz,A/A1/Informe.rtf,B/Informe B"},
        {"X", false, "", "INFORME", false, false, "/Informe raiz"},
        {"X", false, "A", "informe", true, true, "A/A1/Informe.rtf"},
        {"X", false, "", "hola*mundo", true, true, "A/Nota.informe"},
        // Y's private text only for a real supervisor; Y's private folder for nobody but Y.
        {"S", true, "", "hola*mundo", true, true, "A/Nota.informe,B/Privado"},
        {"Y", false, "", "hola*mundo", true, true, "A/Nota.informe,B/Privado,P/Informe oculto"},
        {"X", false, "", "no existe", true, true, ""},
    };
    for (const Cas& c : casos) {
        Com(L(c.usuari), c.supervisorReal);
        tZ72CercaTextos cerca(*b);
        cerca.Inicia(C(c.inici), L(c.valor), c.subdirs, c.contingut);
        QStringList trobats;
        for (QString m = cerca.Seguent(); !m.isEmpty(); m = cerca.Seguent()) {
            const int sep = int(m.lastIndexOf(QChar(1)));
            const QString cami = CamiDeCercaTextos(m.left(sep)).join(u'/');
            trobats << (cami.isEmpty() ? L("/") : cami + u'/') + m.mid(sep + 1);
        }
        EXPECT_EQ(trobats.join(u','), L(c.trobats)) << c.usuari << " " << c.valor;
        EXPECT_EQ(cerca.Index(), int(trobats.size()) - 1);
    }
    // Back and forth over the known matches; cancelling the progress ends the search.
    Com(L("X"));
    tZ72CercaTextos cerca(*b);
    cerca.Inicia({}, L("informe"), true, false);
    const QString m1 = cerca.Seguent(), m2 = cerca.Seguent();
    EXPECT_EQ(cerca.Anterior(), m1);
    EXPECT_TRUE(cerca.Anterior().isEmpty());
    EXPECT_EQ(cerca.Seguent(), m2);
    EXPECT_TRUE(cerca.Seguent([](const QString&) { return false; }).isEmpty());
    EXPECT_TRUE(cerca.Cancelada());
    EXPECT_FALSE(cerca.Activa());
    EXPECT_EQ(CamiCercaTextos({}), QString(QChar(1)));
    EXPECT_TRUE(tZ72CercaTextos::ContéValor(L("Hola, MUNDO"), L("hola*mundo")));
    EXPECT_FALSE(tZ72CercaTextos::ContéValor(L("mundo hola"), L("hola*mundo")));
    EXPECT_TRUE(tZ72CercaTextos::ContéValor(L("a.b(c"), L("b(")));
}

// The content search finds in each text what reading it into a document and matching that
// document's text finds: characters of the code page and outside it, case and accents, a field's
// result, pictures, a table, escapes; a header's text, a broken text and an empty one never.
TEST_P(TextosCorrespondencia, ContentSearchFindsWhatTheReaderReads)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    Fila("A", "", "U", "X");
    Fila("A/A1", "", "U", "X");
    Fila("B", "", "U", "X");
    // In the order the search goes: the root, then each folder before its subfolders, names in order.
    const struct {
        const char* cami;
        const char* nom;
        QByteArray rtf;
    } textos[] = {
        {"", "Raiz", "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Men\\'fa del d\\'eda\\par}"},
        {"A", "Cabecera", "{\\rtf1{\\header Marina\\par}{\\footer Pie}cuerpo\\par}"},
        {"A", "Campo", "{\\rtf1 Estimado {\\field{\\*\\fldinst MERGEFIELD Nombre}{\\fldrslt Bar Central}}:\\par}"},
        {"A", "Unicode", "{\\rtf1 \\u937?mega y \\uc0\\u8364 10\\uc1 {\\*\\generator Quorva;}}"},
        {"A/A1", "Foto", "{\\rtf1 antes{\\pict\\pngblip\\picwgoal300\\pichgoal200 " + png.toHex() + "}despu\\'e9s}"},
        {"A/A1", "Tabla", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl Paella\\cell 14,50\\cell\\row\\pard fin\\par}"},
        {"B", "Escapes", "{\\rtf1 a\\{b\\}c\\\\d\\tab e\\line f\\~g}"},
        {"B", "Roto", "{\\rtf1 Men\\'fa sin cerrar"},
        {"B", "Vacio", ""},
    };
    for (const auto& t : textos)
        Fila(t.cami, t.nom, "U", "X", t.rtf);
    const struct {
        const char* valor;
        const char* trobats;  // the matches this case pins down; every case is also checked against the reader
    } casos[] = {
        {"menú", "/Raiz"}, {"MENÚ DEL", "/Raiz"}, {"menu", ""}, {"men*día", "/Raiz"}, {"Ωmega", "A/Unicode"},
        {"€10", "A/Unicode"}, {"Bar Central", "A/Campo"}, {"Nombre", ""}, {"Marina", ""}, {"Pie", ""},
        {"cuerpo", "A/Cabecera"}, {"Paella", "A/A1/Tabla"}, {"paella*fin", "A/A1/Tabla"}, {"antes*después", "A/A1/Foto"},
        {"sin cerrar", ""}, {"{b}c\\d", "B/Escapes"}, {"d\te", "B/Escapes"}, {"f g", "B/Escapes"}, {"Quorva", ""},
        {"zzqq", ""}, {"*", nullptr}, {"a", nullptr}, {"e", nullptr}, {"s", nullptr},
    };
    Com(L("X"));
    for (const auto& c : casos) {
        tZ72CercaTextos cerca(*b);
        cerca.Inicia({}, L(c.valor), true, true);
        QStringList trobats;
        for (QString m = cerca.Seguent(); !m.isEmpty(); m = cerca.Seguent()) {
            const int sep = int(m.lastIndexOf(QChar(1)));
            const QString cami = CamiDeCercaTextos(m.left(sep)).join(u'/');
            trobats << (cami.isEmpty() ? L("/") : cami + u'/') + m.mid(sep + 1);
        }
        // What the reader finds: the name without its extension, else the text read into a document.
        QStringList lector;
        for (const auto& t : textos) {
            tZ72DocumentRTF doc;
            const QByteArray rtf = b->DonaContingutTexte(L(t.nom), C(t.cami));
            const bool coincideix = L(t.nom).contains(L(c.valor).trimmed(), Qt::CaseInsensitive) ||
                                    (!rtf.isEmpty() && doc.LlegeixRTF(rtf) &&
                                     tZ72CercaTextos::ContéValor(doc.EscriuText(), L(c.valor).trimmed()));
            if (coincideix)
                lector << (t.cami[0] ? L(t.cami) + u'/' : L("/")) + L(t.nom);
        }
        EXPECT_EQ(trobats.join(u','), lector.join(u',')) << c.valor;
        if (c.trobats) {
            EXPECT_EQ(trobats.join(u','), L(c.trobats)) << c.valor;
        }
    }
}

// Many folders (more than one read takes): the texts read ahead for several folders at once are
// those each folder's own read gives, and the search goes through the folders in the order, and
// finds what, a folder-by-folder walk of the tree finds.
TEST_P(TextosCorrespondencia, FoldersReadTogetherGiveWhatEachFolderReadsAndTheSearchKeepsItsOrder)
{
    const char* const dalt[] = {"b", "A", "Carta", "a2"};
    QStringList carpetes;
    for (const char* d : dalt) {
        carpetes << L(d);
        for (int i = 7; i >= 0; --i)
            carpetes << L(d) + L("/S") + QString::number(i * 3 % 8) + (i % 2 ? L("x") : L(""));
    }
    carpetes << L("A/S0/Hondo") << L("A/S0/Hondo/Mas") << L("Z") << L("Z//Q");
    for (const QString& c : std::as_const(carpetes)) {
        Fila(c.toUtf8().constData(), "", "U", "X");
        Fila(c.toUtf8().constData(), "Uno.rtf", "U", "X", Rtf(("clave en " + c.toUtf8()).constData()));
        Fila(c.toUtf8().constData(), "dos", "V", "Y", Rtf("clave privada"));
    }
    Fila("P", "", "V", "Y");
    Fila("P", "Suyo", "U", "Y", Rtf("clave"));
    Fila("", "Raiz", "U", "X", Rtf("clave"));
    ASSERT_GT(carpetes.size(), 2 * tZ72Correspondencia_B::kCarpetesPerLectura);

    const auto descriu = [](const tZ72Correspondencia_RelacioTextes& r) {
        QStringList d;
        for (const auto& t : r)
            d << t.Cami().join(u'/') + u'|' + t.X_NOMBRE + u'|' + t.X_ACCESO + u'|' + t.X_USUARIO + u'|' +
                     QString::fromLatin1(t.X_TEXTO.toHex());
        d.sort();
        return d.join(u',');
    };
    const auto comprova = [&](const char* fase) {
    for (const bool supervisor : {false, true}) {
        SCOPED_TRACE(fase);
        Com(L("X"), supervisor);
        QList<tZ72CamiCarpeta> camins{{}, C("No existe"), C("A/S")};
        for (const QString& c : std::as_const(carpetes))
            camins << C(c.toUtf8().constData());
        camins << C("P");
        for (const bool contingut : {true, false}) {
            const auto junts = b->DonaTextosDeCarpetes(b->UsuariLectura(), camins, contingut);
            ASSERT_EQ(junts.size(), size_t(camins.size()));
            for (qsizetype i = 0; i < camins.size(); ++i)
                EXPECT_EQ(descriu(junts[i]), descriu(b->DonaTextosDeCarpeta(b->UsuariLectura(), camins[i], contingut)))
                    << camins[i].join(u'/').toStdString() << " supervisor " << supervisor;
        }
        // The walk folder by folder: each folder's children read when it is reached.
        for (const char* inici : {"", "A", "A/S0"}) {
            QStringList esperat, pendents{CamiCercaTextos(C(inici))};
            while (!pendents.isEmpty()) {
                const tZ72CamiCarpeta cami = CamiDeCercaTextos(pendents.takeFirst());
                QStringList fills;
                for (const auto& f : b->DonaCarpetesDeCarpeta(QString(), cami))
                    fills << CamiCercaTextos(f.Cami());
                fills.sort();
                pendents = fills + pendents;
                QStringList noms;
                for (const auto& t : b->DonaTextosDeCarpeta(b->UsuariLectura(), cami, true))
                    if (t.X_TEXTO.contains("clave"))
                        noms << t.X_NOMBRE;
                noms.sort();
                for (const QString& n : std::as_const(noms))
                    esperat << cami.join(u'/') + u'/' + n;
            }
            tZ72CercaTextos cerca(*b);
            cerca.Inicia(C(inici), L("clave"), true, true);
            QStringList trobats, vistes;
            for (QString m = cerca.Seguent([&](const QString& c) { vistes << c; return true; }); !m.isEmpty();
                 m = cerca.Seguent([&](const QString& c) { vistes << c; return true; })) {
                const int sep = int(m.lastIndexOf(QChar(1)));
                trobats << CamiDeCercaTextos(m.left(sep)).join(u'/') + u'/' + m.mid(sep + 1);
            }
            EXPECT_GT(esperat.size(), inici[0] ? 2 : 30) << inici;
            EXPECT_EQ(trobats.join(u','), esperat.join(u',')) << inici << " supervisor " << supervisor;
            EXPECT_FALSE(vistes.contains(L("Z//Q")));
            EXPECT_FALSE(vistes.contains(L("P")));
        }
    }
    };
    comprova("the tree as the program writes it");
    // Rows spelled otherwise than their folder (the same folder to an engine that ignores case)
    // and a folder whose parent is gone: still what the folder-by-folder walk finds.
    Fila("carta/s0", "Variante", "U", "X", Rtf("clave variante"));
    Fila("carta/S9", "", "U", "X");
    Fila("carta/S9", "Nueve", "U", "X", Rtf("clave nueve"));
    Fila("Huerfana/Hija", "", "U", "X");
    Fila("Huerfana/Hija", "Sola", "U", "X", Rtf("clave sola"));
    comprova("rows spelled otherwise");
}

EMPRESA_PROVA_MOTORS(TextosCorrespondencia);

}  // namespace
