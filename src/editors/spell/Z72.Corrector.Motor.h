#pragma once
// The spelling engine of the program: hunspell dictionaries by language number, the user's
// personal dictionary (added words, excluded words, automatic corrections), the checking options,
// and the words of a text that are misspelt or repeated. No widgets.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class QDomDocument;
class Hunspell;

// Option bits of the checking.
enum tZ72OpcioOrtografica : int {
    soLiveSpelling = 1,     // mark while typing
    soLiveCorrect = 2,      // automatic correction while typing
    soUpcase = 4,           // ignore words in capitals
    soNumbers = 8,          // ignore words with numbers
    soHTML = 16,            // ignore mark-up
    soInternet = 32,        // ignore internet addresses
    soQuoted = 64,          // ignore lines beginning with a quote character
    soAbbreviations = 128,  // ignore abbreviations
    soPrimaryOnly = 256,    // primary dictionary only
    soRepeated = 512,       // stop at repeated words
    soDualCaps = 1024,      // correct two initial capitals
    soUser1 = 2048, soUser2 = 4096, soUser3 = 8192, soUser4 = 16384,
};
inline constexpr int kOpcionsOrtografiquesPerDefecte = 441;
// The bits the options dialog leaves as they are.
inline constexpr int kOpcionsOrtografiquesConservades = 0xF901;

// One language the program checks: its number, the main dictionary's name as the options store
// it, the hunspell dictionary and the Debian package that installs it.
struct tZ72LlenguaOrtografica {
    int Numero = 0;
    QString Fitxer;   // "Z72SPEL1.ADM"
    QString Codi;     // "es_ES"
    QString Titol;    // "Español"
    QString Paquet;   // "hunspell-es"
};
const QList<tZ72LlenguaOrtografica>& LlenguesOrtografiques();
const tZ72LlenguaOrtografica* LlenguaOrtografica(int parNumero);
// The language number of a main dictionary's name: the digits after "Z72SPEL" ("Z72SPEL1.ADM"
// gives 1); 0 when there are none.
int NumeroLlenguaDiccionari(const QString& parFitxer);
// The main dictionary's name of a language number.
QString FitxerDiccionari(int parNumero);
// Folder of the hunspell dictionaries (the Debian one unless set, for tests).
QString CarpetaDiccionarisOrtografics();
void PosaCarpetaDiccionarisOrtografics(const QString& parCarpeta);
// Whether the dictionary of a language is installed.
bool DiccionariInstallat(int parNumero);

// The personal dictionary of a user and a language.
class tZ72DiccionariPersonal {
public:
    explicit tZ72DiccionariPersonal(int parLlengua = 1) : Llengua(parLlengua) {}
    int Llengua;
    bool Modificat = false;

    const QStringList& Afegides() const { return fAfegides; }
    const QStringList& Excloses() const { return fExcloses; }
    const QList<QPair<QString, QString>>& Correccions() const { return fCorreccions; }
    bool EsAfegida(const QString& parParaula) const { return fAfegides.contains(parParaula); }
    bool EsExclosa(const QString& parParaula) const { return fExcloses.contains(parParaula); }
    // The replacement of an automatic correction, empty when the word has none.
    QString Correccio(const QString& parParaula) const;
    // In any of the three lists.
    bool Conte(const QString& parParaula) const;

    // Adding refuses an empty word and one already in any list; removing one that is not there.
    bool Afegeix(const QString& parParaula);
    bool TreuAfegida(const QString& parParaula);
    bool Exclou(const QString& parParaula);
    bool TreuExclosa(const QString& parParaula);
    bool AfegeixCorreccio(const QString& parParaula, const QString& parSubstitut);
    bool TreuCorreccio(const QString& parParaula);
    void Buida();

    // Our own layout: "Z72D", a version byte, the language, then the three lists (counts and
    // UTF-8 texts, each with its length). Reading a damaged value answers false and leaves the
    // dictionary empty; reading never marks it modified.
    QByteArray Serialitza() const;
    bool Carrega(const QByteArray& parDades);

private:
    QStringList fAfegides, fExcloses;
    QList<QPair<QString, QString>> fCorreccions;
};

// The stored options of a user ("cfg_z72spel").
struct tZ72ConfiguracioOrtografica {
    int Opcions = kOpcionsOrtografiquesPerDefecte;
    QStringList Principals;  // main dictionaries, the first the active one
    int DialegX = 0, DialegY = 0;
    QString CaractersCita = QStringLiteral(">");
    bool operator==(const tZ72ConfiguracioOrtografica&) const = default;
};
// Reads a stored options document into parConfig as far as it goes: a document that is not of
// this kind, of a later version than "72.A" or not marked as first run changes nothing; an error
// stops reading at that point. True when the options were taken.
bool LlegeixConfiguracioOrtografica(const QDomDocument& parDocument, tZ72ConfiguracioOrtografica& parConfig);
void EscriuConfiguracioOrtografica(const tZ72ConfiguracioOrtografica& parConfig, QDomDocument& parDocument);

// A word of a text the check stops at.
struct tZ72ParaulaErronia {
    int Inici = 0;
    int Longitud = 0;
    QString Paraula;
    bool Repetida = false;  // the same word as the one before it
    bool operator==(const tZ72ParaulaErronia&) const = default;
};

// A word of a text, with where it stands.
struct tZ72ParaulaText {
    int Inici = 0;
    int Longitud = 0;
};
// The words of a text: runs of letters, digits, apostrophes and hyphens between letters.
QList<tZ72ParaulaText> ParaulesText(const QString& parText);

class tZ72MotorOrtografic {
public:
    tZ72MotorOrtografic();
    ~tZ72MotorOrtografic();

    // Loads a language's dictionary; false when it is not installed (the engine keeps none).
    bool PosaLlengua(int parNumero);
    int Llengua() const { return fLlengua; }
    bool TeDiccionari() const { return fHunspell != nullptr; }

    tZ72ConfiguracioOrtografica Configuracio;
    tZ72DiccionariPersonal Personal;
    // Words ignored until the program ends ("ignore all").
    QStringList Ignorades;

    // A single word as the user's dictionary and the main one see it.
    bool Correcta(const QString& parParaula) const;
    // Suggestions: the automatic correction first, then the dictionary's.
    QStringList Suggeriments(const QString& parParaula) const;
    // The words of a text the check stops at, with the options applied.
    QList<tZ72ParaulaErronia> Errors(const QString& parText) const;

private:
    std::unique_ptr<Hunspell> fHunspell;
    int fLlengua = 0;
    QByteArray fCodificacio;
    std::string Codifica(const QString& parText) const;
    QString Descodifica(const std::string& parText) const;
};
