// The plain page the benchmark compares with: the same form, pictures and stylesheets, and a few
// lines of JavaScript doing the same job (what one would write instead of compiling the program).
const $ = (id) => document.getElementById(id);
const edit = $('EdtZahlwert');
const output = $('EdtAuswertung');
const evaluateButton = $('BitBtnAuswerten');

edit.addEventListener('beforeinput', (event) => {
  if (event.inputType === 'insertText' && !/^[0-9]*$/.test(event.data)) event.preventDefault();
});
function evaluate() {
  const text = edit.value;
  if (!/^\s*[+-]?[0-9]+$/.test(text)) {
    alert(`'${text}' ist kein g\u00fcltiger Integerwert.`);
    return;
  }
  const number = Number(text);
  if (number < 0 || number > 100) {
    alert('Fehlerhafte Eingabe.\nBitte geben Sie einen Wert zwischen 0 und 100 ein.');
    edit.value = '';
    return;
  }
  output.value = number % 2 ? 'Die Zahl ist ungerade.' : 'Die Zahl ist gerade.';
  edit.readOnly = true;
  evaluateButton.disabled = true;
}
evaluateButton.addEventListener('click', evaluate);
edit.addEventListener('keydown', (event) => {
  if (event.key === 'Enter') {
    event.preventDefault();
    evaluate();
  }
});
$('BitBtnErneut').addEventListener('click', () => {
  edit.value = output.value = '';
  edit.readOnly = evaluateButton.disabled = false;
  edit.focus();
});
$('BitBtnInformation').addEventListener('click', () => alert('Zarvel (V1.0)'));
$('BitBtnSchliessen').addEventListener('click', () => window.close());
$('Form1').inert = false;
edit.focus();
edit.select();
