// The dialogue as a textbook would write it: getline on cin, then find.
// The benchmark's point of comparison.
#include <iostream>
#include <string>

using namespace std;

int main()
{
    string m, n;
    cout << "inserisci la prima parola" << endl;
    getline(cin, m);
    cout << "inserisci la parola da cercare" << endl;
    getline(cin, n);
    if (m.find(n) != string::npos)
        cout << n << " e' contenuta in " << m << endl;
    else
        cout << n << " non e' contenuta in " << m << endl;
}
