// Runs inside orvanta.js, where the file system is: the data folder the game starts in, the
// save file in the browser's storage, and the hand-over of saves and replays to the browser.
// The page (page.js) has started fetching the data files and gives them as Module.orvantaData,
// which the game waits for, and Module.orvantaLaterData (the sound archive), which comes while
// the game runs: Module.orvantaSoundsHere says it is in place.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const dataFolder = '/game';
  const saveFolder = '/saves';
  FS.mkdir(dataFolder);
  FS.mkdir(saveFolder);
  FS.mkdir('/font');
  // The save file lives in IndexedDB; the game reads and writes it through a link in its data
  // folder, and its atomic save (a new file put in place by rename) happens beside it.
  FS.mount(IDBFS, {}, saveFolder);
  FS.symlink(saveFolder + '/SaveData.dat', dataFolder + '/SaveData.dat');
  FS.chdir(dataFolder);

  addRunDependency('orvanta-saves');
  FS.syncfs(true, function (error) {
    if (error) Module.orvantaStorageMissing(error);
    performance.mark('orvanta-saves-read');
    removeRunDependency('orvanta-saves');
  });

  addRunDependency('orvanta-data');
  Module.orvantaData.then(function (files) {
    for (const file of files) FS.writeFile(file.path, file.bytes);
    performance.mark('orvanta-data-written');
    removeRunDependency('orvanta-data');
  }, function (error) {
    Module.orvantaFailed(error);
  });
  Module.orvantaLaterData.then(function (files) {
    for (const file of files) FS.writeFile(file.path, file.bytes);
    performance.mark('orvanta-later-data-written');
    Module.orvantaSoundsHere = true;
  }, function (error) {
    Module.orvantaFailed(error);
  });
});

// After a save: the whole folder goes to IndexedDB in one transaction, so the stored save is
// the old one or the new one, never a mix. A save made while one is being stored is stored
// after it.
let savesBusy = false;
let savesAgain = false;
Module.orvantaKeepSaves = function () {
  if (savesBusy) {
    savesAgain = true;
    return;
  }
  savesBusy = true;
  FS.syncfs(false, function (error) {
    savesBusy = false;
    if (error) Module.printErr('Orvanta: the save could not be stored: ' + error);
    if (savesAgain) {
      savesAgain = false;
      Module.orvantaKeepSaves();
    }
  });
};

// F12 wrote a replay into the data folder: the browser downloads it.
Module.orvantaOffer = function (name) {
  const bytes = FS.readFile(name);
  FS.unlink(name);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  Module.print('Orvanta: replay written to ' + name);
};

// For the browser test: the state summary, the back buffer as PNG bytes and the replay so far,
// all of the same frame (nothing runs between the calls).
Module.orvantaState = function () {
  return JSON.parse(UTF8ToString(Module._orvanta_state()));
};
Module.orvantaCall = function (name, path) {
  return ccall(name, 'number', ['string'], [path]) === 1;
};
Module.orvantaLook = function () {
  const shot = '/tmp/orvanta-look.png';
  const replay = '/tmp/orvanta-look.txt';
  if (!Module.orvantaCall('orvanta_screenshot', shot) ||
      !Module.orvantaCall('orvanta_write_replay', replay)) {
    return null;
  }
  const look = {
    state: Module.orvantaState(),
    png: FS.readFile(shot),
    replay: FS.readFile(replay, {encoding: 'utf8'}),
  };
  FS.unlink(shot);
  FS.unlink(replay);
  return look;
};
