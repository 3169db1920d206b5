const SET = `Live 12.1.5
tempo 96

track Drums
  file Samples/kick.wav
  clip four on the floor

track Bass
  clip slow walk

track Lead
  plugin VST3 Glimmer = bright pad
  clip first idea
`;

/** Puts a small set with one sample into the computer's Music folder, and gives the set's path. */
export function writeDemoSet(computer) {
  computer.writeFile("Music/Night Drive Project/Samples/kick.wav", "boom ".repeat(20_000));
  return computer.writeFile("Music/Night Drive Project/Night Drive.als", SET);
}
