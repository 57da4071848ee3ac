<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="quobble" tilewidth="32" tileheight="32" tilecount="24" columns="12">
 <image source="m-tiles.png" width="384" height="64" />
 <tile id="0">
  <properties>
   <property name="value" type="int" value="1" />
   <property name="painted" type="bool" value="false" />
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="value" type="int" value="2" />
   <property name="painted" type="bool" value="false" />
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="value" type="int" value="3" />
   <property name="painted" type="bool" value="false" />
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="value" type="int" value="4" />
   <property name="painted" type="bool" value="false" />
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="value" type="int" value="5" />
   <property name="painted" type="bool" value="false" />
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="value" type="int" value="6" />
   <property name="painted" type="bool" value="false" />
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="value" type="int" value="7" />
   <property name="painted" type="bool" value="false" />
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="value" type="int" value="8" />
   <property name="painted" type="bool" value="false" />
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="value" type="int" value="9" />
   <property name="painted" type="bool" value="false" />
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="powerup" type="int" value="1" />
   <property name="name" value="Paint" />
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="powerup" type="int" value="2" />
   <property name="name" value="Bomb" />
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="powerup" type="int" value="3" />
   <property name="name" value="Magnet" />
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="value" type="int" value="1" />
   <property name="painted" type="bool" value="true" />
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="value" type="int" value="2" />
   <property name="painted" type="bool" value="true" />
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="value" type="int" value="3" />
   <property name="painted" type="bool" value="true" />
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="value" type="int" value="4" />
   <property name="painted" type="bool" value="true" />
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="value" type="int" value="5" />
   <property name="painted" type="bool" value="true" />
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="value" type="int" value="6" />
   <property name="painted" type="bool" value="true" />
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="value" type="int" value="7" />
   <property name="painted" type="bool" value="true" />
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="value" type="int" value="8" />
   <property name="painted" type="bool" value="true" />
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="value" type="int" value="9" />
   <property name="painted" type="bool" value="true" />
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="powerup" type="int" value="4" />
   <property name="name" value="Glue" />
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="powerup" type="int" value="5" />
   <property name="name" value="Fast" />
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="value" type="int" value="0" />
   <property name="painted" type="bool" value="true" />
  </properties>
 </tile>
</tileset>
